#pragma once
// CallbackProbe: a behaviour that writes each callback it receives, as "label.Awake" and so on, to
// one list (ProbeCalls), for tests of the order in which the World calls them. UpdatingProbe also
// writes its Updates; CallbackProbe has no Update, so the World's update pass never calls it.
#include <string>
#include <utility>
#include <vector>

#include "platform/Component.h"

inline std::vector<std::string>& ProbeCalls() {
    static std::vector<std::string> calls;
    return calls;
}

struct CallbackProbe : Behaviour {
    std::string label;
    explicit CallbackProbe(std::string l) : label(std::move(l)) {}
    void Awake() override { ProbeCalls().push_back(label + ".Awake"); }
    void OnEnable() override { ProbeCalls().push_back(label + ".OnEnable"); }
    void OnDisable() override { ProbeCalls().push_back(label + ".OnDisable"); }
    void Start() override { ProbeCalls().push_back(label + ".Start"); }
    void OnDestroy() override { ProbeCalls().push_back(label + ".OnDestroy"); }
};

struct UpdatingProbe : CallbackProbe {
    using CallbackProbe::CallbackProbe;
    void Update() override { ProbeCalls().push_back(label + ".Update"); }
};
