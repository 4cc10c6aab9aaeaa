#pragma once
// NoticeView: a short note to the player under the top bar that goes away by itself and takes no
// presses. It tells of level files the game could not play and passed over (GameManager's
// LevelsPassedOver): "Level 8 could not be loaded and was skipped", shown for a few seconds from the
// build that skipped it, fading out at the end. A hint's own note, when it shows, takes the place
// and the notice gives way.
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"

class CanvasGroup;
class GameManager;
class Text;
class Transform;

class NoticeView : public Behaviour {
public:
    // How long a notice shows, the last part of it fading out.
    static constexpr float kSeconds = 4.f;
    static constexpr float kFadeSeconds = 0.5f;

    // Set with the scene.
    Ref<GameManager> controller;
    Ref<GameObject> note;
    Ref<Text> noteText;
    Ref<CanvasGroup> fade;
    // The hint's note: while it shows, the notice does not.
    Ref<GameObject> givesWayTo;

    void Update() override;

    // What the notice says of these levels (indices from 0; the player counts from 1).
    static std::string PassedOverText(const std::vector<int>& levels);
    // The text shown now; empty when no notice shows.
    std::string Shown() const;

private:
    void Show(const std::string& text);
    void Place();

    int seenPassOvers = 0;
    float shownFor = 0.f;
};

// Builds the notice's layer under `canvasRoot`, where it is called (over what was built before).
NoticeView* BuildNoticeLayer(Transform& canvasRoot);
