/*
 * Prints the controller's start-up errors to stderr, one prefixed line each.
 */
#include "app/Backend.h"

#include <cstdio>

#include "GameManager.h"
#include "app/Scene.h"

// A null controller gives false, just as an empty error list does.
bool ReportStartupErrors(const Scene& scene) {
    const GameManager* controller = scene.controller.Get();
    if (!controller || controller->StartupErrors().empty()) return false;
    for (const std::string& error : controller->StartupErrors()) std::fprintf(stderr, "cakedock: %s\n", error.c_str());
    return true;
}
