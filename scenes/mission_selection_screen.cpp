/*
 * Builds the mission selection screen object by object and hands the parts that change to
 * MissionSelectionUIHandler through its fields. The level row comes first, because the scroller
 * needs the row and the final number of buttons; the briefing and gun cards follow, then the
 * optional play and back buttons. Texts that depend on the chosen level or gun start empty. The
 * level buttons point into the caller's content, so that content must outlive the screen.
 */
#include "scenes/mission_selection_screen.h"

#include "scenes/ui_factory.h"
#include "ui/level_button_ui_handler.h"
#include "ui/mission_selection_ui_handler.h"
#include "ui/pulse_animation.h"
#include "ui/row_scroller.h"

namespace scenes {

namespace {

constexpr engine::Color kScreenColor{0.06f, 0.08f, 0.11f, 1.f};
constexpr engine::Color kCardColor{0.10f, 0.13f, 0.18f, 1.f};
constexpr engine::Color kAccentColor{1.f, 0.84f, 0.2f, 1.f};
constexpr engine::Color kMutedTextColor{0.75f, 0.78f, 0.82f, 1.f};
constexpr engine::Vec2 kLevelButtonSize{220.f, 240.f};

// Makes one card of the row. Its x counts from the row's centre, so card 0 sits at that centre and
// the later ones run to the right in steps of kButtonSpacing.
LevelButtonUIHandler* NewLevelButton(engine::Runtime& rt, engine::SceneObject* row, int index, const LevelsData& level) {
  const float x = static_cast<float>(index * MissionSelectionUIHandler::kButtonSpacing);
  engine::SceneObject* object = NewRect(rt, "LevelButton" + std::to_string(index), row, {{0.5f, 0.5f}, {x, 0.f}, kLevelButtonSize});
  auto* face = object->AddComponent<engine::Image>();
  face->color = kTextColor;
  object->AddComponent<engine::Button>();
  auto* button = object->AddComponent<LevelButtonUIHandler>();
  button->levelImage = face;
  // Keeps the address of the record, not a copy: the vector that holds it must not be resized
  // while the button lives, or the pointer dangles.
  button->levelData = &level;
  button->levelName = NewLabel(rt, "Number", object, {{0.5f, 0.5f}, {0.f, 20.f}, {200.f, 120.f}}, std::to_string(index + 1), 96.f);
  button->levelStatus = NewLabel(rt, "Status", object, {{0.5f, 0.f}, {0.f, 40.f}, {200.f, 44.f}}, "", 30.f);
  engine::Image* crossHair = NewImage(rt, "CrossHair", object, {{1.f, 1.f}, {-36.f, -36.f}, {44.f, 44.f}}, kTextColor, "UI/Crosshair");
  crossHair->object().AddComponent<PulseAnimation>();
  button->crossHair = &crossHair->object();
  engine::Image* briefed = NewImage(rt, "Briefed", object, {{0.5f, 0.f}, {0.f, 14.f}, {120.f, 6.f}}, kAccentColor);
  briefed->object().SetActive(false);
  // The field holds the accent bar, not the first child made: the number, the status and the
  // crosshair come before it.
  button->firstChild = &briefed->object();
  return button;
}

engine::Label* NewText(engine::Runtime& rt, const std::string& name, engine::SceneObject* parent, const Place& place,
                       float fontSize, const engine::Color& color) {
  engine::Label* label = NewLabel(rt, name, parent, place, "", fontSize);
  label->color = color;
  label->alignment = engine::TextAlignment::Left;
  return label;
}

}  // namespace

engine::SceneObject* BuildMissionSelectionScreen(engine::Runtime& rt, engine::SceneObject* canvas,
                                                 const GameContent& content, const MissionSelectionWiring& wiring) {
  engine::SceneObject* root = NewFullRect(rt, kMissionSelectionScreen, canvas);
  root->AddComponent<engine::Image>()->color = kScreenColor;
  auto* screen = root->AddComponent<MissionSelectionUIHandler>();
  NewLabel(rt, "Heading", root, {{0.5f, 1.f}, {0.f, -90.f}, {1400.f, 100.f}}, "SELECT MISSION", 72.f);

  // Heights measured from the screen's centre: the row covers 110 to 350 (230 plus and minus half
  // of 240), the locked notice 60 to 110, the two cards -320 to 60. Changing one y or height means
  // moving its neighbours.
  engine::SceneObject* row = NewRect(rt, "Levels", root, {{0.5f, 0.5f}, {0.f, 230.f}, {kLevelButtonSize.x, kLevelButtonSize.y}});
  screen->rect = &engine::RectTransform::Of(*row);
  for (int i = 0; i < static_cast<int>(content.staticData.levelData.size()); ++i)
    screen->buttonUIHanadler.emplace_back(NewLevelButton(rt, row, i, content.staticData.levelData[static_cast<size_t>(i)]));
  auto* scroller = root->AddComponent<RowScroller>();
  screen->scroller = scroller;
  scroller->row = row;
  // Read after the loop, so that it counts the buttons really made; with no levels it is 0.
  scroller->itemCount = static_cast<int>(screen->buttonUIHanadler.size());
  // The same constant that placed the cards: if the two differed, the scroller would work with
  // positions the cards do not have.
  scroller->spacing = static_cast<float>(MissionSelectionUIHandler::kButtonSpacing);
  scroller->earlierArrow = &NewButton(rt, "EarlierLevels", root, {{0.f, 0.5f}, {35.f, 230.f}, {70.f, 264.f}}, "<", *scroller, "ShowEarlier")->object();
  scroller->laterArrow = &NewButton(rt, "LaterLevels", root, {{1.f, 0.5f}, {-35.f, 230.f}, {70.f, 264.f}}, ">", *scroller, "ShowLater")->object();

  screen->lockedNotice = NewLabel(rt, "LockedNotice", root, {{0.5f, 0.5f}, {0.f, 85.f}, {1400.f, 50.f}}, "", 36.f);
  screen->lockedNotice->color = kAccentColor;

  // Spans x from -840 to 240, and the gun card 280 to 860, which leaves a gap of 40.
  engine::SceneObject* briefing = &NewImage(rt, "Briefing", root, {{0.5f, 0.5f}, {-300.f, -130.f}, {1080.f, 380.f}}, kCardColor)->object();
  screen->levelName = NewText(rt, "LevelName", briefing, {{0.5f, 1.f}, {0.f, -55.f}, {980.f, 70.f}}, 56.f, kTextColor);
  screen->levelHeading = NewText(rt, "LevelHeading", briefing, {{0.5f, 1.f}, {0.f, -115.f}, {980.f, 50.f}}, 40.f, kAccentColor);
  screen->levelDescription =
      NewText(rt, "LevelDescription", briefing, {{0.5f, 1.f}, {0.f, -210.f}, {980.f, 120.f}}, 34.f, kMutedTextColor);
  screen->targetDescription =
      NewText(rt, "TargetDescription", briefing, {{0.5f, 0.f}, {0.f, 60.f}, {980.f, 50.f}}, 38.f, kTextColor);

  engine::SceneObject* gunCard = &NewImage(rt, "SelectedGun", root, {{0.5f, 0.5f}, {570.f, -130.f}, {580.f, 380.f}}, kCardColor)->object();
  NewLabel(rt, "Caption", gunCard, {{0.5f, 1.f}, {0.f, -45.f}, {520.f, 50.f}}, "SELECTED GUN", 32.f)->color = kMutedTextColor;
  screen->gunImage = NewImage(rt, "GunImage", gunCard, {{0.5f, 0.5f}, {0.f, 10.f}, {500.f, 150.f}}, kTextColor);
  screen->selectedGunName = NewLabel(rt, "GunName", gunCard, {{0.5f, 0.f}, {0.f, 60.f}, {520.f, 60.f}}, "", 44.f);

  // Without a play component no button is made and screen->playButton is not assigned.
  if (wiring.play) {
    engine::Button* play = NewButton(rt, "PlayButton", root, {{1.f, 0.f}, {-290.f, 110.f}, {380.f, 120.f}}, "PLAY",
                                     *wiring.play, wiring.playOperation);
    screen->playButton = &play->object();
  }
  if (wiring.back)
    NewButton(rt, "BackButton", root, {{0.f, 0.f}, {290.f, 110.f}, {380.f, 120.f}}, "BACK", *wiring.back, wiring.backOperation);
  return root;
}

}  // namespace scenes
