// Key M mutes every channel and brings the sound back.
#include <gtest/gtest.h>

#include "Assets/Scripts/SoundsManager.h"
#include "app/MuteKey.h"
#include "platform/Audio.h"
#include "platform/Input.h"
#include "support/HeadlessFixture.h"

using MuteKeyTest = HeadlessTest;

TEST_F(MuteKeyTest, MTogglesEveryChannel) {
    GameObject* object = GameObject::Create("Sounds");
    auto* sounds = object->AddComponent<SoundsManager>();
    std::vector<AudioSource*> channels;
    // Seven separate sources, one for each field set below, so a channel the key misses keeps its
    // own mute flag and fails the checks.
    for (int i = 0; i < 7; ++i) channels.push_back(object->AddComponent<AudioSource>());
    sounds->_SFX_Source1 = channels[0];
    sounds->_SFX_Source2 = channels[1];
    sounds->_SFX_Source3 = channels[2];
    sounds->_SFX_Source4 = channels[3];
    sounds->_SFX_Source5 = channels[4];
    sounds->_ambianceLoop = channels[5];
    sounds->_menuSourceLoop = channels[6];
    GameObject::Create("Controls")->AddComponent<MuteKey>();
    Frames(1);

    // The release of the key is injected, not a press, and a frame must run before the flags are
    // read.
    Input::InjectKeyUp(Key::M);
    Frames(1);
    for (AudioSource* c : channels) EXPECT_TRUE(c->mute);
    // Starts from the muted state the first release left, so this half proves the way back only if
    // the checks above held.
    Input::InjectKeyUp(Key::M);
    Frames(1);
    for (AudioSource* c : channels) EXPECT_FALSE(c->mute);
}
