/*
 * Builds the gameplay canvas from back to front: aim overlay, HUD, objective panel, result, pause
 * and rate panels, and last the replay bar. Creation order is drawing order, so moving a call
 * changes what covers what. Each panel gets a handler component whose fields are filled with the
 * labels and buttons it updates, and GamePlayUIHandler on the canvas keeps the panels themselves.
 * Buttons reach either that shared handler or the panel's own by operation name. What the caller
 * needs later, such as the scope, zoom slider and fire button, is returned in GameplayHud.
 */
#include "scenes/gameplay_hud.h"

#include "core/level_replay.h"
#include "platform/engine/audio/audio_synth.h"
#include "platform/engine/input/input_names.h"
#include "platform/touch_button.h"
#include "scenes/ui_factory.h"
#include "ui/game_play_ui_handler.h"
#include "ui/result_panels.h"

namespace scenes {

namespace {

constexpr engine::Vec2 kCenter{0.5f, 0.5f};
constexpr engine::Color kReplayBarColor{0.75f, 0.1f, 0.08f, 0.9f};
constexpr engine::Color kCauseColor{1.f, 0.82f, 0.45f, 1.f};  // the fail panel's cause line

// The result panels' button that plays the level again from its recording; the panel shows it when there is one.
engine::Button* NewWatchReplayButton(engine::Runtime& rt, engine::SceneObject* panel, float y) {
  // Looks the replay up at each press instead of capturing it, so the button holds no pointer that
  // could go stale, and a press with no current replay does nothing.
  return NewButton(rt, "WatchReplay", panel, {kCenter, {0.f, y}, {480.f, 90.f}}, "WATCH REPLAY", [] {
    if (LevelReplay* replay = LevelReplay::Current()) replay->Watch();
  });
}

// The panel has two owners for its buttons: MENU, REPLAY and NEXT call the shared handler, while
// DOUBLE, CLAIM and OK call the panel's own, which also holds the reward labels.
void BuildCompletePanel(engine::Runtime& rt, engine::SceneObject* canvas, GamePlayUIHandler& ui) {
  engine::SceneObject* panel = NewPanel(rt, "LevelCompletePanel", canvas);
  auto* h = panel->AddComponent<LevelCompletePanelHandler>();
  ui.levelComplete = panel;
  NewLabel(rt, "Title", panel, {kCenter, {0.f, 380.f}, {1000.f, 120.f}}, "MISSION COMPLETE", 90.f);
  const struct {
    const char* caption;
    // Points at the handler's field, so the loop below can create a label and store it there in
    // one step. A new row needs only a field in the handler and an entry here.
    engine::Ref<engine::Label>* slot;
    float y;
  } rows[] = {{"Mission", &h->missions, 220.f}, {"Head shots", &h->headShot, 140.f}, {"Body shots", &h->boyshot, 60.f},
              {"Total", &h->total, -20.f},      {"Coins", &h->coins, -100.f}};
  for (const auto& row : rows) {
    // The "Mission" row gives a fixed label "MissionCaption" at x -200 and a value label "Mission"
    // at x 200, both at y 220. Rows are 80 apart, down to -100 for the coins.
    NewLabel(rt, std::string(row.caption) + "Caption", panel, {kCenter, {-200.f, row.y}, {400.f, 70.f}}, row.caption);
    *row.slot = NewLabel(rt, row.caption, panel, {kCenter, {200.f, row.y}, {300.f, 70.f}}, "0");
  }
  // First of four buttons whose centres are 420 apart, from -630 to 630; at a width of 360 that
  // leaves 60 between neighbours. The handler keeps this one because it is tied to the reward, as
  // is the amount below it.
  h->doubleButton = NewButton(rt, "Double", panel, {kCenter, {-630.f, -260.f}, {360.f, 110.f}}, "DOUBLE", *h, "WatchVideosToCoins");
  h->coinsText = NewLabel(rt, "DoubleAmount", panel, {kCenter, {-630.f, -350.f}, {360.f, 60.f}}, "0", 40.f);
  NewButton(rt, "Menu", panel, {kCenter, {-210.f, -260.f}, {360.f, 110.f}}, "MENU", ui, "MainMenu");
  NewButton(rt, "Restart", panel, {kCenter, {210.f, -260.f}, {360.f, 110.f}}, "REPLAY", ui, "Restart");
  NewButton(rt, "Next", panel, {kCenter, {630.f, -260.f}, {360.f, 110.f}}, "NEXT", ui, "NextLevel");
  h->watchReplay = NewWatchReplayButton(rt, panel, -395.f);

  // A child of the panel made after its rows and buttons, so it draws over them and disappears
  // with the panel.
  engine::SceneObject* rewarded = NewDialog(rt, "RewardedPanel", panel, {kCenter, {0.f, 30.f}, {1100.f, 540.f}});
  h->rewardedPanel = rewarded;
  NewLabel(rt, "RewardedTitle", rewarded, {kCenter, {0.f, 200.f}, {900.f, 100.f}}, "DOUBLE YOUR REWARD", 70.f);
  NewLabel(rt, "CurrentCaption", rewarded, {kCenter, {-200.f, 100.f}, {300.f, 60.f}}, "REWARD", 40.f);
  NewLabel(rt, "DoubledCaption", rewarded, {kCenter, {200.f, 100.f}, {300.f, 60.f}}, "DOUBLED", 40.f);
  // The amount before doubling, to the left; the doubled amount stands beside it. Both show "0"
  // until the handler writes them.
  h->currentCoins = NewLabel(rt, "Current", rewarded, {kCenter, {-200.f, 30.f}, {300.f, 80.f}}, "0", 60.f);
  h->doubleCoins = NewLabel(rt, "Doubled", rewarded, {kCenter, {200.f, 30.f}, {300.f, 80.f}}, "0", 60.f);
  NewButton(rt, "Claim", rewarded, {kCenter, {0.f, -140.f}, {360.f, 110.f}}, "CLAIM", *h, "ClaimReward");

  engine::SceneObject* notAvailable = NewDialog(rt, "RewardNotAvailable", panel, {kCenter, {0.f, -20.f}, {1000.f, 400.f}});
  h->rewardeNotAvailable = notAvailable;
  NewLabel(rt, "NoVideo", notAvailable, {kCenter, {0.f, 60.f}, {1000.f, 100.f}}, "NO VIDEO AVAILABLE", 60.f);
  NewButton(rt, "Close", notAvailable, {kCenter, {0.f, -120.f}, {360.f, 110.f}}, "OK", *h, "CloseRewardNotAvailable");
}

void BuildFailPanel(engine::Runtime& rt, engine::SceneObject* canvas, GamePlayUIHandler& ui) {
  engine::SceneObject* panel = NewPanel(rt, "LevelFailPanel", canvas);
  auto* h = panel->AddComponent<LevelFailPanelHandler>();
  ui.levelFail = panel;
  NewLabel(rt, "Title", panel, {kCenter, {0.f, 300.f}, {1000.f, 120.f}}, "MISSION FAILED", 90.f);
  // Empty until the handler supplies a cause, so a failure without one shows a blank line and the
  // layout below stays put.
  h->cause = NewLabel(rt, "Cause", panel, {kCenter, {0.f, 190.f}, {1700.f, 80.f}}, "", 48.f);
  h->cause->color = kCauseColor;

  // The offer and the retry buttons are two full-size groups in the same panel. Their buttons
  // occupy the same places, x -220 and 220 at y -120, so only one group may be active at a time.
  engine::SceneObject* stuck = NewFullRect(rt, "Stuck", panel);
  // The offer starts hidden and the other group is left active, so RETRY and MENU are what the
  // panel shows unless the handler switches them.
  stuck->SetActive(false);
  h->stuck = stuck;
  NewLabel(rt, "SkipOffer", stuck, {kCenter, {0.f, 80.f}, {1200.f, 80.f}}, "STUCK? WATCH A VIDEO TO SKIP THIS LEVEL");
  NewButton(rt, "Skip", stuck, {kCenter, {-220.f, -120.f}, {360.f, 110.f}}, "SKIP", *h, "SkipLevelButton");
  // Declining calls the fail panel's own handler and stays in the panel, unlike RETRY and MENU,
  // which go to the shared handler.
  NewButton(rt, "NoThanks", stuck, {kCenter, {220.f, -120.f}, {360.f, 110.f}}, "NO THANKS", *h, "EnableFailedPanel");

  engine::SceneObject* failed = NewFullRect(rt, "Failed", panel);
  h->failed = failed;
  NewButton(rt, "Restart", failed, {kCenter, {-220.f, -120.f}, {360.f, 110.f}}, "RETRY", ui, "Restart");
  NewButton(rt, "Menu", failed, {kCenter, {220.f, -120.f}, {360.f, 110.f}}, "MENU", ui, "MainMenu");
  // Attached to the panel and not to either group, so switching between the offer and the retry
  // buttons does not affect it.
  h->watchReplay = NewWatchReplayButton(rt, panel, -270.f);
}

// Shown over a replay: pressing it (or Escape, or a gamepad's B) ends the replay.
// Neither its box nor its text takes the pointer, so the replayed presses meet the scene as they did.
void BuildReplayBar(engine::Runtime& rt, engine::SceneObject* canvas) {
  LevelReplay* replay = LevelReplay::Current();
  // The replay object has to exist before the HUD is built; otherwise there is no bar for this
  // scene, even if a replay object is made later.
  if (!replay) return;
  engine::SceneObject* bar = NewRect(rt, "ReplayBar", canvas, {{0.5f, 1.f}, {0.f, -190.f}, {640.f, 90.f}});
  auto* box = bar->AddComponent<engine::Image>();
  box->color = kReplayBarColor;
  box->raycastTarget = false;
  NewLabel(rt, "Text", bar, {kCenter, {0.f, 0.f}, {620.f, 80.f}}, "REPLAY - EXIT (ESC)", 44.f)->raycastTarget = false;
  bar->SetActive(false);
  // The bar is given to the replay and not to the HUD's handler, so LevelReplay is what shows and
  // hides it.
  replay->bar = bar;
}

void BuildPausePanel(engine::Runtime& rt, engine::SceneObject* canvas, GamePlayUIHandler& ui) {
  engine::SceneObject* panel = NewPanel(rt, "PausePanel", canvas);
  auto* h = panel->AddComponent<PausePanelHandler>();
  ui.pauseMenu = panel;
  NewLabel(rt, "Title", panel, {kCenter, {0.f, 360.f}, {800.f, 120.f}}, "PAUSED", 90.f);
  // This line and the target line are blank until the handler fills them in; the coin count below
  // starts at "0".
  h->objective = NewLabel(rt, "Objective", panel, {kCenter, {0.f, 200.f}, {1500.f, 80.f}}, "", 40.f);
  h->targetDescription = NewLabel(rt, "Target", panel, {kCenter, {0.f, 120.f}, {1500.f, 80.f}}, "", 40.f);
  NewLabel(rt, "CoinsCaption", panel, {kCenter, {-150.f, 30.f}, {300.f, 80.f}}, "Coins");
  h->coins = NewLabel(rt, "Coins", panel, {kCenter, {150.f, 30.f}, {300.f, 80.f}}, "0");
  NewButton(rt, "Resume", panel, {kCenter, {-220.f, -160.f}, {360.f, 110.f}}, "RESUME", ui, "ResumeGame");
  // Bound to QuitGame, whereas MENU on the result panels calls MainMenu: leaving in the middle of
  // a mission is a separate operation, so the two are not interchangeable.
  NewButton(rt, "Menu", panel, {kCenter, {220.f, -160.f}, {360.f, 110.f}}, "MENU", ui, "QuitGame");
}

void BuildRatePanel(engine::Runtime& rt, engine::SceneObject* canvas, GamePlayUIHandler& ui) {
  engine::SceneObject* panel = NewPanel(rt, "RateUsPanel", canvas);
  // RATE and LATER both go to this handler; the shared one only keeps the panel in `rateUS`.
  auto* h = panel->AddComponent<RateUsPanelGamePlay>();
  ui.rateUS = panel;
  NewLabel(rt, "Ask", panel, {kCenter, {0.f, 120.f}, {1400.f, 100.f}}, "ENJOYING THE GAME? RATE US!", 64.f);
  NewButton(rt, "Rate", panel, {kCenter, {-220.f, -100.f}, {360.f, 110.f}}, "RATE", *h, "RateUs");
  NewButton(rt, "Later", panel, {kCenter, {220.f, -100.f}, {360.f, 110.f}}, "LATER", *h, "Later");
}

}  // namespace

GameplayHud BuildGameplayHud(engine::Runtime& rt) {
  GameplayHud hud;
  engine::SceneObject* canvas = NewCanvas(rt, "GamePlayCanvas");
  auto* ui = canvas->AddComponent<GamePlayUIHandler>();
  hud.handler = ui;

  // Made first so that everything else draws over it. It is not part of the HUD panel, so hiding
  // the HUD leaves the crosshair on screen.
  engine::SceneObject* aim = NewFullRect(rt, "Aim", canvas);
  hud.scope = NewImage(rt, "ScopeOverlay", aim, {kCenter, {0.f, 0.f}, {1920.f, 1080.f}}, {1.f, 1.f, 1.f, 1.f}, "UI/ScopeOverlay");
  // Only the scope is hidden at the start; the crosshair stays active.
  hud.scope->object().SetActive(false);
  hud.crosshair = NewImage(rt, "Crosshair", aim, {kCenter, {0.f, 0.f}, {96.f, 96.f}}, {1.f, 1.f, 1.f, 1.f}, "UI/Crosshair");

  engine::SceneObject* hudPanel = NewFullRect(rt, "GamePlayHUD", canvas);
  // Hidden while its children are added below. Slider, labels, ring and touch controls all hang
  // under it, so activating `gpPanel` brings them up together, apart from those switched off on
  // their own.
  hudPanel->SetActive(false);
  ui->gpPanel = hudPanel;
  ui->coinsText = NewLabel(rt, "Coins", hudPanel, {{0.f, 1.f}, {200.f, -60.f}, {320.f, 80.f}}, "0");
  // Shown all through play: the focus comes to it only when a key asks (Escape presses it).
  NewButton(rt, "Pause", hudPanel, {{1.f, 1.f}, {-90.f, -70.f}, {120.f, 100.f}}, "II", *ui, "PauseGame")->focusWhenShown = false;

  engine::SceneObject* sliderObject = NewRect(rt, "ZoomSlider", hudPanel, {{1.f, 0.5f}, {-120.f, 0.f}, {90.f, 640.f}});
  sliderObject->AddComponent<engine::Image>()->color = {0.f, 0.f, 0.f, 0.45f};
  hud.zoomSlider = sliderObject->AddComponent<engine::Slider>();
  hud.zoomSlider->direction = engine::SliderDirection::BottomToTop;
  // With the direction set above, 0 is at the bottom and 60 at the top, so the middle of the track
  // stands for 30. The zoom label's initial "0X" matches the lower end.
  hud.zoomSlider->SetRange(0.f, 60.f);
  hud.zoomSlider->wheelTarget = true;
  hud.zoomSlider->focusWhenShown = false;
  // Left of the slider's top, clear of its knob there.
  hud.zoomLabel = NewLabel(rt, "ZoomLevel", hudPanel, {{1.f, 0.5f}, {-280.f, 300.f}, {160.f, 70.f}}, "0X");
  hud.distanceLabel = NewLabel(rt, "Distance", hudPanel, {{1.f, 0.5f}, {-120.f, -420.f}, {200.f, 70.f}}, "", 40.f);
  hud.zoomRing = &NewImage(rt, "ZoomRing", hudPanel, {{1.f, 0.5f}, {-280.f, 0.f}, {140.f, 140.f}},
                           {0.85f, 0.85f, 0.85f, 1.f}, "UI/ZoomRing")->object();
  // The sound source sits on the ring itself. It loops and does not start by itself, so whoever
  // turns the ring has to both play and stop it.
  hud.zoomRingSound = hud.zoomRing->AddComponent<engine::AudioSource>();
  hud.zoomRingSound->playOnCreation = false;
  hud.zoomRingSound->loop = true;
  hud.zoomRingSound->clip = engine::SynthesizedClip("click");

  hud.touchRig = NewFullRect(rt, "TouchRig", hudPanel);
  engine::SceneObject* fire = NewRect(rt, "FireButton", hud.touchRig, {{1.f, 0.f}, {-330.f, 200.f}, {240.f, 240.f}});
  fire->AddComponent<engine::Image>()->color = {0.85f, 0.15f, 0.1f, 0.9f};
  // Tied to the input name kFire1 and not to a click operation, so a touch goes in as that named
  // input instead of through the UI handlers.
  fire->AddComponent<engine::TouchButton>()->button = engine::input_names::kFire1;
  NewLabel(rt, "FireText", fire, {kCenter, {0.f, 0.f}, {240.f, 240.f}}, "FIRE", 56.f);
  // Hidden separately from the rig around it, which stays active: showing the HUD is not enough,
  // the button has to be activated through `fireButton` as well.
  fire->SetActive(false);
  hud.fireButton = fire;

  // Over the HUD, under the result panels.
  engine::SceneObject* objective = NewFullRect(rt, "ObjectivePanel", canvas);
  // Only an empty full-screen holder at this point; the shared handler gets it as `objective`.
  objective->SetActive(false);
  ui->objective = objective;

  BuildCompletePanel(rt, canvas, *ui);
  BuildFailPanel(rt, canvas, *ui);
  BuildPausePanel(rt, canvas, *ui);
  BuildRatePanel(rt, canvas, *ui);
  // Last, so that the bar draws over the result and pause panels too.
  BuildReplayBar(rt, canvas);
  return hud;
}

}  // namespace scenes
