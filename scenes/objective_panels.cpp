/*
 * Builds the objects that guide the player through a level and connects them to their handlers.
 * BuildGuidance makes one set for the HUD, with both objective panels sharing a single
 * GamePlayObjectiveHandler, while AddLevelHandler and AddLevelOneTutorial work on one level's
 * root. PlayBegins builds nothing: it picks the event that marks the start of play from what the
 * others made, so it must run after BuildGuidance for the panel buttons to be found, and after
 * AddLevelHandler on the same root for its fallback.
 */
#include "scenes/objective_panels.h"

#include "core/game_play_objective_handler.h"
#include "core/level_handler_game_play.h"
#include "platform/engine/audio/audio_synth.h"
#include "scenes/ui_factory.h"
#include "ui/game_play_tip_handler.h"
#include "ui/game_play_ui_handler.h"
#include "ui/level_one_tutorial.h"
#include "ui/tips_script.h"
#include "weapons/fps_input_controller.h"
#include "world/enemy_health_manager.h"

namespace scenes {

namespace {

constexpr engine::Vec2 kCenter{0.5f, 0.5f};
constexpr engine::Color kBoxColor{0.09f, 0.11f, 0.15f, 0.95f};
constexpr engine::Color kTargetColor{1.f, 0.84f, 0.2f, 1.f};
constexpr engine::Color kTipColor{0.7f, 0.75f, 0.8f, 1.f};

void AddTip(engine::Runtime& rt, engine::SceneObject* parent, const Place& place, const std::vector<std::string>& tips) {
  engine::Label* label = NewLabel(rt, "Tip", parent, place, "", 34.f);
  label->color = kTipColor;
  auto* script = label->object().AddComponent<TipsScript>();
  script->tips = tips;
  script->tipsText = label;
}

// The centre panel: heading, target line, the typed mission text and the start
// button that appears when the typing ends.
void BuildCentrePanel(engine::Runtime& rt, engine::SceneObject* container, GamePlayObjectiveHandler& h,
                      const std::vector<std::string>& tips) {
  engine::SceneObject* panel = NewPanel(rt, "CentrePanel", container);
  h.parent = panel;
  engine::SceneObject* box = &NewImage(rt, "Box", panel, {kCenter, {0.f, 0.f}, {1400.f, 760.f}}, kBoxColor)->object();
  h.missionName = NewLabel(rt, "MissionName", box, {kCenter, {0.f, 290.f}, {1300.f, 110.f}}, "MISSION", 80.f);
  h.targetDetail = NewLabel(rt, "TargetDetail", box, {kCenter, {0.f, 190.f}, {1300.f, 70.f}}, "", 46.f);
  h.targetDetail->color = kTargetColor;
  h.objectiveDeatail = NewLabel(rt, "ObjectiveDetail", box, {kCenter, {0.f, 20.f}, {1200.f, 240.f}}, "", 44.f);
  h.objectiveDeatail->alignment = engine::TextAlignment::TopLeft;
  engine::Button* start = NewButton(rt, "Start", box, {kCenter, {0.f, -200.f}, {360.f, 110.f}}, "START", h, "StartMission");
  // Only switched off, not left out: the button and its press event exist from the start, so
  // PlayBegins can return that event before the button appears.
  start->object().SetActive(false);
  h.startButton = &start->object();
  AddTip(rt, box, {kCenter, {0.f, -320.f}, {1300.f, 60.f}}, tips);
}

// The side panel on the left: heading, target line, mission text, start button.
void BuildSidePanel(engine::Runtime& rt, engine::SceneObject* container, GamePlayObjectiveHandler& h,
                    const std::vector<std::string>& tips) {
  // Centred 360 from the left edge with a width of 720, so it covers 0 to 720, flush with the
  // edge.
  engine::SceneObject* panel = NewRect(rt, "SidePanel", container, {{0.f, 0.5f}, {360.f, 0.f}, {720.f, 1080.f}});
  panel->AddComponent<engine::Image>()->color = kBoxColor;
  panel->SetActive(false);
  h.leftSidePanel = panel;
  h.leftMissionName = NewLabel(rt, "MissionName", panel, {kCenter, {0.f, 400.f}, {640.f, 110.f}}, "MISSION", 72.f);
  h.leftTargetDetail = NewLabel(rt, "TargetDetail", panel, {kCenter, {0.f, 290.f}, {640.f, 70.f}}, "", 42.f);
  h.leftTargetDetail->color = kTargetColor;
  h.leftObjectiveDeatail = NewLabel(rt, "ObjectiveDetail", panel, {kCenter, {0.f, 60.f}, {620.f, 360.f}}, "", 40.f);
  h.leftObjectiveDeatail->alignment = engine::TextAlignment::TopLeft;
  // PlayBegins finds this button by its object name, Start, directly under the panel. Under
  // another name it would be missed, and PlayBegins would return the level's start action instead.
  // Unlike the centre panel's button it is not switched off by itself, and it calls StartGame, not
  // StartMission.
  NewButton(rt, "Start", panel, {kCenter, {0.f, -230.f}, {360.f, 110.f}}, "START", h, "StartGame");
  AddTip(rt, panel, {kCenter, {0.f, -400.f}, {640.f, 120.f}}, tips);
}

// A box near the top of the HUD that does not take the pointer but for its
// close button, so aiming goes on under it. Its handler sits on the canvas,
// where it is found while the overlay is hidden.
void BuildCautionOverlay(engine::Runtime& rt, engine::SceneObject* canvas, engine::SceneObject* hudPanel) {
  // Covers 130 to 350 below the HUD panel's top edge, clear of the target line, which ends at 95.
  engine::SceneObject* overlay = NewRect(rt, "CautionOverlay", hudPanel, {{0.5f, 1.f}, {0.f, -240.f}, {900.f, 220.f}});
  auto* back = overlay->AddComponent<engine::Image>();
  back->color = {0.55f, 0.08f, 0.05f, 0.9f};
  back->raycastTarget = false;
  overlay->SetActive(false);
  auto* tips = rt.CreateObject("TipHandler", canvas)->AddComponent<GamePlayTipHandler>();
  tips->obj = overlay;
  tips->topText = NewLabel(rt, "TopText", overlay, {kCenter, {-90.f, 45.f}, {680.f, 90.f}}, "", 64.f);
  tips->littleDetail = NewLabel(rt, "LittleDetail", overlay, {kCenter, {-90.f, -50.f}, {680.f, 70.f}}, "", 44.f);
  NewButton(rt, "Close", overlay, {kCenter, {340.f, 0.f}, {160.f, 110.f}}, "OK", *tips, "HideCautionScreen");
}

}  // namespace

// Needs a HUD whose handler already has its objective container and gpPanel set, since both are
// used as parents here.
void BuildGuidance(engine::Runtime& rt, const GameplayHud& hud, const std::vector<std::string>& tips) {
  GamePlayUIHandler& ui = *hud.handler;
  engine::SceneObject* container = ui.objective.get();
  // On the canvas itself, so that the handler is found before the container shows.
  engine::SceneObject* holder = rt.CreateObject("ObjectiveHandler", &ui.object());
  auto* handler = holder->AddComponent<GamePlayObjectiveHandler>();
  handler->aud = holder->AddComponent<engine::AudioSource>();
  handler->aud->playOnCreation = false;
  handler->aud->clip = engine::SynthesizedClip("click");
  BuildCentrePanel(rt, container, *handler, tips);
  BuildSidePanel(rt, container, *handler, tips);

  // A child of gpPanel and not of the objective container, so hiding the container does not hide
  // the target line.
  handler->targetInGamePlay = NewLabel(rt, "Target", ui.gpPanel.get(), {{0.5f, 1.f}, {0.f, -60.f}, {1000.f, 70.f}}, "", 44.f);
  handler->targetInGamePlay->color = kTargetColor;
  BuildCautionOverlay(rt, &ui.object(), ui.gpPanel.get());
}

// Collects the enemies already under the root, so the characters must be placed before this call;
// later ones are neither listed nor counted. The search includes inactive objects. With three
// ENEMEY characters and two of other types, enemies gets three entries and totalEnemies is 3; with
// enableOneAfterOther all three start inactive, the first one too.
void AddLevelHandler(engine::Runtime& rt, engine::SceneObject& root, const LevelHandlerContent& settings) {
  engine::SceneObject* holder = rt.CreateObject("LevelHandler", &root);
  auto* handler = holder->AddComponent<LevelHandlerGamePlay>();
  handler->useEvent = settings.useEvent;
  handler->addLevelFailEventOnPathComplet = settings.addLevelFailEventOnPathComplet;
  handler->enableOneAfterOther = settings.enableOneAfterOther;
  handler->delay = settings.delay;
  for (EnemyHealthManager* character : root.GetComponentsInChildren<EnemyHealthManager>(true)) {
    if (character->civilianType != CivilianType::ENEMEY) continue;
    handler->enemies.emplace_back(&character->object());
    if (settings.enableOneAfterOther) character->object().SetActive(false);
  }
  handler->totalEnemies = static_cast<int>(handler->enemies.size());
}

// Takes the centre panel's start button or, for leftSidePanel, the side panel's Start child. If
// the level shows no objective, there is no objective handler or no button is found, the level
// handler's gameStartAction is returned. The result is a reference to an event owned by that
// button or handler, so it is valid only as long as its owner.
engine::Event<>& PlayBegins(const LevelGameplayContent& gameplay, engine::SceneObject& root) {
  GamePlayObjectiveHandler* objective = GamePlayObjectiveHandler::Instance();
  if (gameplay.canShowObjective && objective) {
    engine::SceneObject* panel = gameplay.leftSidePanel ? objective->leftSidePanel.get() : objective->startButton.get();
    engine::Transform* start = panel && gameplay.leftSidePanel ? panel->transform().Find("Start") : nullptr;
    // From here panel means the object that should carry the button. If Start was not found it is
    // still the side panel, which is built without a Button, so the next test fails and the
    // fallback applies.
    if (start) panel = &start->object();
    if (auto* button = panel ? panel->GetComponent<engine::Button>() : nullptr) return button->onClick;
  }
  // The level handler is used without a test, so AddLevelHandler must have run on this root.
  // Passing true lets the search work on a level that is still inactive.
  return root.GetComponentInChildren<LevelHandlerGamePlay>(true)->gameStartAction;
}

// A hint: a line of text with a drawn arrow, inactive. `arrowAngle` turns the
// arrow (which points up) counter-clockwise, in degrees.
engine::SceneObject* NewHint(engine::Runtime& rt, const std::string& name, engine::SceneObject* parent, const Place& place,
                             const std::string& text, const Place& arrow, float arrowAngle) {
  engine::SceneObject* hint = NewRect(rt, name, parent, place);
  // Keeps the 70-high text flush with the hint's top edge at any height: for a height of 150 its
  // centre is at 75 - 35 = 40, so it covers 5 to 75 and the arrow gets the space below.
  engine::Label* label = NewLabel(rt, "Text", hint, {kCenter, {0.f, place.size.y / 2.f - 35.f}, {place.size.x, 70.f}}, text, 46.f);
  label->color = kTargetColor;
  engine::Image* image = NewImage(rt, "Arrow", hint, arrow, kTargetColor, "UI/Arrow");
  image->object().transform().SetLocalEulerAngles({0.f, 0.f, arrowAngle});
  hint->SetActive(false);
  return hint;
}

// The tutorial component lives under the level's root, but its hints and notice are children of
// HUD objects, so switching the root off does not hide them.
void AddLevelOneTutorial(engine::Runtime& rt, engine::SceneObject& root, FPSInputController& input, const GameplayHud& hud) {
  engine::SceneObject* holder = rt.CreateObject("LevelOneTutorial", &root);
  auto* tutorial = holder->AddComponent<LevelOneTutorial>();
  tutorial->inputController = &input;
  tutorial->shootButton = hud.fireButton;
  tutorial->sliderObject = &hud.zoomSlider->object();
  // Between the fire button's top edge (320 up) and the zoom ring, the arrow pointing down at the button.
  tutorial->shootButtonTutorial =
      NewHint(rt, "FireHint", hud.touchRig, {{1.f, 0.f}, {-330.f, 395.f}, {560.f, 150.f}}, "TAP FIRE TO SHOOT",
              {kCenter, {0.f, -40.f}, {56.f, 62.f}}, 180.f);
  // Left of the zoom slider's lower half, the arrow pointing up along it.
  engine::SceneObject* hudPanel = hud.zoomSlider->object().parent();
  // The hint's right edge is 190 from the panel's right edge. The arrow, at 245 with a width of
  // 70, ends exactly there, on the side next to the slider.
  tutorial->sliderHint = NewHint(rt, "SliderHint", hudPanel, {{1.f, 0.5f}, {-470.f, -170.f}, {560.f, 200.f}}, "DRAG UP TO ZOOM",
                                 {kCenter, {245.f, -40.f}, {70.f, 120.f}}, 0.f);
  engine::SceneObject* notice = NewRect(rt, "FixedViewNotice", hudPanel, {{0.5f, 1.f}, {0.f, -200.f}, {1000.f, 90.f}});
  notice->AddComponent<engine::Image>()->color = kBoxColor;
  NewLabel(rt, "Text", notice, {kCenter, {0.f, 0.f}, {1000.f, 90.f}}, "THE VIEW IS FIXED ON THIS MISSION", 46.f)->color = kTargetColor;
  notice->SetActive(false);
  tutorial->fixedViewNotice = notice;
}

}  // namespace scenes
