#include <string>
#include <vector>

#include "platform/engine/input/input.h"
#include "platform/engine/input/input_names.h"
#include "platform/touch_input.h"
#include "tests/support/headless_fixture.h"

using engine::Input;
using engine::Key;
using engine::PointerButton;
using engine::TouchInput;

namespace {
// Records, each frame, what a component sees of "Fire1" and "Mouse X":
// 'D' went down, 'U' went up, 'H' held without a change, '-' free.
struct FireWatcher : engine::Component {
  std::string fire;
  std::vector<float> mouseX;
  void OnFrame() override {
    auto& input = runtime().system<TouchInput>();
    const bool down = input.GetButtonDown(engine::input_names::kFire1), up = input.GetButtonUp(engine::input_names::kFire1);
    fire += down ? (up ? '!' : 'D') : up ? 'U' : input.GetButton(engine::input_names::kFire1) ? 'H' : '-';
    mouseX.push_back(input.GetAxis(engine::input_names::kMouseX));
  }
};

class InputTest : public HeadlessTest {
 protected:
  InputTest() {
    watcher = runtime().CreateObject("watcher")->AddComponent<FireWatcher>();
    StepFrames(1);
    watcher->fire.clear();
    watcher->mouseX.clear();
  }
  TouchInput& touch() { return runtime().system<TouchInput>(); }
  FireWatcher* watcher;
};
}  // namespace

TEST_F(InputTest, ButtonEdgesLastExactlyTheFrameAfterTheyWereFed) {
  touch().Press(engine::input_names::kFire1);
  StepFrames(3);
  touch().Release(engine::input_names::kFire1);
  StepFrames(2);
  EXPECT_EQ(watcher->fire, "DHHU-");

  // A tap fed between two frames still gives a frame down and then a frame up.
  touch().Press(engine::input_names::kFire1);
  touch().Release(engine::input_names::kFire1);
  StepFrames(3);
  EXPECT_EQ(watcher->fire, "DHHU-DU-");

  // Pressing a held button, or releasing a free one, changes nothing.
  touch().Release(engine::input_names::kFire1);
  StepFrames(1);
  touch().Press(engine::input_names::kFire1);
  StepFrames(1);
  touch().Press(engine::input_names::kFire1);
  StepFrames(1);
  EXPECT_EQ(watcher->fire, "DHHU-DU--DH");
  EXPECT_FALSE(touch().GetButton("Fire2"));
}

TEST_F(InputTest, AnAxisHoldsItsValueForOneFrameAndMotionBetweenFramesAddsUp) {
  touch().SetAxis(engine::input_names::kMouseX, 0.5f);
  StepFrames(1);
  touch().AddAxis(engine::input_names::kMouseX, 0.25f);
  touch().AddAxis(engine::input_names::kMouseX, 0.5f);
  StepFrames(1);
  touch().AddAxis(engine::input_names::kMouseX, 3.f);
  touch().SetAxis(engine::input_names::kMouseX, -1.f);  // replaces what was fed for the frame
  StepFrames(2);
  EXPECT_EQ(watcher->mouseX, (std::vector<float>{0.5f, 0.75f, -1.f, 0.f}));
  EXPECT_EQ(touch().GetAxis(engine::input_names::kMouseY), 0.f);
}

TEST_F(InputTest, WhatAScriptFeedsDuringAFrameIsSeenInTheNextOne) {
  struct Presser : engine::Component {
    void OnFrame() override {
      if (runtime().time().frameCount == 3) runtime().system<TouchInput>().Press(engine::input_names::kFire1);
    }
  };
  runtime().CreateObject("presser")->AddComponent<Presser>();
  auto* later = runtime().CreateObject("later watcher")->AddComponent<FireWatcher>();
  StepFrames(4);  // frames 2 to 5
  // The press made in frame 3 is seen from frame 4 on, also by a component walked after the presser.
  EXPECT_EQ(watcher->fire, "--DH");
  EXPECT_EQ(later->fire, "--DH");
}

TEST_F(InputTest, KeysAndPointerButtonsFollowTheSameFramesAndThePointerKeepsItsPosition) {
  auto& input = runtime().system<Input>();
  input.PressKey(Key::Space);
  input.PressPointer(PointerButton::Primary);
  input.MovePointer({640.f, 360.f});
  StepFrames(1);
  EXPECT_TRUE(input.GetKeyDown(Key::Space));
  EXPECT_TRUE(input.GetKey(Key::Space));
  EXPECT_FALSE(input.GetKeyDown(Key::R));
  EXPECT_TRUE(input.GetPointerButtonDown(PointerButton::Primary));
  EXPECT_FALSE(input.GetPointerButtonDown(PointerButton::Secondary));
  EXPECT_EQ(input.pointerPosition(), engine::Vec2(640.f, 360.f));

  input.ReleaseKey(Key::Space);
  StepFrames(1);
  EXPECT_FALSE(input.GetKeyDown(Key::Space));
  EXPECT_TRUE(input.GetKeyUp(Key::Space));
  EXPECT_FALSE(input.GetKey(Key::Space));
  EXPECT_FALSE(input.GetPointerButtonDown(PointerButton::Primary));
  EXPECT_TRUE(input.GetPointerButton(PointerButton::Primary));
  EXPECT_EQ(input.pointerPosition(), engine::Vec2(640.f, 360.f));

  StepFrames(1);
  EXPECT_FALSE(input.GetKeyUp(Key::Space));
}
