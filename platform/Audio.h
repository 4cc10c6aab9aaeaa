#pragma once
// The sound services in one include: clips, sources (channels), the global listener volume and the
// backend's device interface.
#include "platform/AudioClip.h"
#include "platform/AudioDevice.h"
#include "platform/AudioListener.h"
#include "platform/AudioSource.h"
