// Sample screens drawn at 1280x720 and at a 20:9 phone size with a notch, written as PNGs under
// the build's test-output/ui folder for people to look at; and an icon sheet that checks each
// procedural icon draws inside its rectangle. Skips without a GL context.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/safe_area.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_renderer.h"
#include "engine/ui/ui_style.h"
#include "gl_test_context.h"
#include "ui_build.h"

using namespace engine;
using namespace engine::testing;

namespace {

constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kMuted{0.72f, 0.76f, 0.82f, 1};
constexpr Color kGold{1.0f, 0.78f, 0.25f, 1};
constexpr Color kGreen{0.30f, 0.80f, 0.45f, 1};
constexpr Color kShadow{0, 0, 0, 0.6f};

// Builders for the sample screens.
struct Screens {
  // The builders add to a world they do not own. UiShowcase passes in its own, so whatever they
  // create is what drawUi later draws.
  World& world;

  SceneObject* canvas(const char* name) {
    SceneObject* c = world.createObject(name);
    c->addComponent<Canvas>();
    return c;
  }
  // The other box-shaped builders go through here: panel fixes the colour and radius, while button
  // and roundButton add a Button to the object it returns. A radius of 0 leaves the corners
  // square.
  SceneObject* image(SceneObject* parent, const Anchor& a, Vec2 pos, Vec2 size, Color color, float radius = 0,
                     const char* sprite = "") {
    SceneObject* o = uiObject(world, "image", parent, a, pos, size);
    auto* i = o->addComponent<Image>();
    i->color = color;
    i->cornerRadius = radius;
    i->sprite = sprite;
    return o;
  }
  SceneObject* panel(SceneObject* parent, const Anchor& a, Vec2 pos, Vec2 size) {
    return image(parent, a, pos, size, ui_style::kPanel, 22);
  }
  // Returns the Text rather than its object so that a caller can go on setting fields, as hud does
  // with shadowColor.
  Text* label(SceneObject* parent, const Anchor& a, Vec2 pos, Vec2 size, const char* text, float fontSize,
              TextAlign align = TextAlign::MiddleLeft, bool bold = false, Color color = kWhite) {
    SceneObject* o = uiObject(world, "label", parent, a, pos, size);
    auto* t = o->addComponent<Text>();
    t->setText(text);
    t->fontSize = fontSize;
    t->alignment = align;
    t->bold = bold;
    t->color = color;
    return t;
  }
  // The Button sits on the same object as the background image, and the caption is a child
  // stretched over it, so the text stays centred whatever size is passed.
  Button* button(SceneObject* parent, const Anchor& a, Vec2 pos, Vec2 size, const char* text, float fontSize,
                 Color color = ui_style::kButton) {
    SceneObject* o = image(parent, a, pos, size, color, ui_style::kButtonRadius);
    auto* b = o->addComponent<Button>();
    // Reads the first character, so text must not be null; an empty string makes a button with no
    // caption object.
    if (*text) label(o, kStretch, {0, 0}, {0, 0}, text, fontSize, TextAlign::MiddleCenter, true);
    return b;
  }
  // A radius of half the size turns the square into a circle. The icon takes 46% of the width, so
  // a button of 60 gets an icon of 27.6.
  SceneObject* roundButton(SceneObject* parent, const Anchor& a, Vec2 pos, float size, const char* sprite, Color fill) {
    SceneObject* o = image(parent, a, pos, {size, size}, fill, size / 2);
    o->addComponent<Button>();
    image(o, kCenter, {0, 0}, {size * 0.46f, size * 0.46f}, kWhite, 0, sprite);
    return o;
  }
  // y is measured from the parent's top edge and is negative going down. The label is 44 high and
  // the box 36, so starting the box 4 lower puts both centres at y - 22.
  void toggleRow(SceneObject* parent, float y, const char* text, bool on, bool interactable = true) {
    label(parent, kTopLeft, {28, y}, {360, 44}, text, 24, TextAlign::MiddleLeft, false, interactable ? kWhite : kMuted);
    SceneObject* o = uiObject(world, "toggle", parent, kTopRight, {-28, y - 4}, {36, 36});
    auto* t = o->addComponent<Toggle>();
    t->isOn = on;
    t->interactable = interactable;
  }

  void menu() {
    SceneObject* c = canvas("Menu");
    SceneObject* dim = image(c, kStretch, {0, 0}, {0, 0}, Color{0.02f, 0.03f, 0.05f, 0.35f});
    // Without this the dimming would stop at the inset and leave a brighter strip beside the notch
    // in the phone-sized shot.
    dim->getComponent<UiRect>()->ignoreSafeArea = true;

    // The bar's background reaches under a notch; what is on it stays in the safe area.
    image(c, {{0, 1}, {1, 1}, {0.5f, 1}}, {0, 0}, {0, 88}, ui_style::kPanel)->getComponent<UiRect>()->ignoreSafeArea = true;
    // Has the same anchors and size as the background but keeps to the safe area, so the back
    // button and the coin count attached to it move in from the notch.
    SceneObject* bar = uiObject(world, "bar", c, {{0, 1}, {1, 1}, {0.5f, 1}}, {0, 0}, {0, 88});
    roundButton(bar, kLeft, {20, 0}, 60, "chevron-left", Color{1, 1, 1, 0.12f});
    label(bar, kCenter, {0, 0}, {400, 60}, "ARMORY", 38, TextAlign::MiddleCenter, true);
    // The amount's box is 112 wide and ends 24 from the right, so it starts at 136; the coin ends
    // at 146, which leaves a gap of 10.
    image(bar, {{1, 0.5f}, {1, 0.5f}, {1, 0.5f}}, {-146, 0}, {40, 40}, kGold, 0, "coin");
    label(bar, {{1, 0.5f}, {1, 0.5f}, {1, 0.5f}}, {-24, 0}, {112, 50}, "12,500", 30, TextAlign::MiddleRight, true);

    // Weapons, in a list that scrolls (scrolled a little, so a card is cut by the clip).
    SceneObject* guns = panel(c, kLeft, {24, 10}, {600, 470});
    label(guns, kTopLeft, {28, -14}, {400, 44}, "WEAPONS", 24, TextAlign::MiddleLeft, true, kMuted);
    // The size is relative to the panel: 600 - 24 by 470 - 88 gives a view of 576x382. Moving it
    // down 26 makes the top margin 44 + 26 = 70, clear of the heading that ends at 58, and leaves
    // 18 below.
    SceneObject* view = uiObject(world, "view", guns, kStretch, {0, -26}, {-24, -88});
    auto* scroll = view->addComponent<ScrollView>();
    const char* names[] = {"Pistol", "Submachine gun", "Assault rifle", "Shotgun", "Sniper rifle", "Launcher"};
    // The space after each \xA2 also ends the hex escape, which would otherwise take in any hex
    // digit that followed it.
    const char* stats[] = {"Damage 12 \xE2\x80\xA2 Rate 4/s", "Damage 9 \xE2\x80\xA2 Rate 14/s",
                           "Damage 18 \xE2\x80\xA2 Rate 9/s", "Damage 60 \xE2\x80\xA2 Rate 1/s",
                           "Damage 90 \xE2\x80\xA2 Rate 0.8/s", "Damage 200 \xE2\x80\xA2 Rate 0.3/s"};
    const char* prices[] = {"", "", "$ 4,000", "$ 6,500", "$ 9,000", "$ 15,000"};
    // Each card has a pitch of 104, so six need 624, more than the 382 the view shows. The height
    // must grow with the number of cards or the last ones cannot be scrolled to.
    SceneObject* content = uiObject(world, "content", view, {{0, 1}, {1, 1}, {0.5f, 1}}, {0, 46}, {0, 6 * 104.0f});
    scroll->content = content;
    for (int i = 0; i < 6; ++i) {
      // Covers the three states a card can have: 0 and 1 are owned, 2 is owned and equipped, and 3
      // to 5 are locked and show their price. The arrays above are read by this index, so their
      // entries must stay in step.
      const bool selected = i == 2, owned = i < 2 || selected;
      SceneObject* card = image(content, {{0, 1}, {1, 1}, {0.5f, 1}}, {0, -104.0f * i}, {-8, 94},
                                selected ? Color{0.26f, 0.60f, 1.0f, 0.22f} : Color{1, 1, 1, 0.06f}, 14);
      // The accent edge is a second image stretched over the card with the same radius of 14, so
      // that its corners follow the card's.
      if (selected) image(card, kStretch, {0, 0}, {0, 0}, ui_style::kAccent, 14)->getComponent<Image>()->outlineWidth = 2;
      image(card, kLeft, {14, 0}, {150, 60}, owned ? kWhite : kMuted, 0, ("gun-" + std::to_string(i)).c_str());
      label(card, kTopLeft, {184, -12}, {260, 36}, names[i], 25, TextAlign::MiddleLeft, true);
      label(card, kTopLeft, {184, -50}, {280, 30}, stats[i], 18, TextAlign::MiddleLeft, false, kMuted);
      if (selected) {
        label(card, {{1, 0.5f}, {1, 0.5f}, {1, 0.5f}}, {-20, 0}, {140, 40}, "EQUIPPED", 18, TextAlign::MiddleRight,
              true, kGreen);
      } else if (!owned) {
        image(card, {{1, 0.5f}, {1, 0.5f}, {1, 0.5f}}, {-128, 0}, {26, 26}, kMuted, 0, "lock");
        label(card, {{1, 0.5f}, {1, 0.5f}, {1, 0.5f}}, {-20, 0}, {110, 40}, prices[i], 20, TextAlign::MiddleRight,
              true, kGold);
      }
    }
    // The list now sits 46 + 60 = 106 up, within the 624 - 382 = 242 it can travel. The view's
    // lower edge falls at 106 + 382 = 488, through card 4, which spans 416 to 510.
    content->getComponent<UiRect>()->anchoredPosition.y += 60;

    SceneObject* settings = panel(c, {{1, 0.5f}, {1, 0.5f}, {1, 0.5f}}, {-24, 10}, {600, 470});
    label(settings, kTopLeft, {28, -14}, {400, 44}, "SETTINGS", 24, TextAlign::MiddleLeft, true, kMuted);
    label(settings, kTopLeft, {28, -66}, {360, 44}, "Look sensitivity", 24);
    label(settings, kTopRight, {-28, -66}, {80, 44}, "60", 24, TextAlign::MiddleRight, true);
    auto* sensitivity = uiObject(world, "slider", settings, {{0, 1}, {1, 1}, {0.5f, 1}}, {0, -112}, {-56, 36})
                            ->addComponent<Slider>();
    // The "60" above is plain text and not bound to the slider, so the two have to be changed
    // together.
    sensitivity->setValue(0.6f);
    toggleRow(settings, -166, "Music", true);
    toggleRow(settings, -218, "Sound effects", false);
    toggleRow(settings, -270, "Vibration (not on this device)", false, false);
    SceneObject* rank = image(settings, {{0, 0}, {1, 0}, {0.5f, 0}}, {0, 20}, {-40, 120}, Color{1, 1, 1, 0.06f}, 16);
    image(rank, kLeft, {20, 0}, {80, 80}, kGold, 0, "rank-sergeant");
    label(rank, kTopLeft, {120, -18}, {300, 40}, "SERGEANT", 28, TextAlign::MiddleLeft, true);
    label(rank, kTopLeft, {120, -58}, {380, 30}, "3,200 XP to Captain", 20, TextAlign::MiddleLeft, false, kMuted);
    auto* progress =
        uiObject(world, "progress", rank, {{0, 0}, {1, 0}, {0.5f, 0}}, {50, 16}, {-160, 20})->addComponent<Slider>();
    progress->setValue(0.7f);
    // A slider that takes no input stands in for a progress bar.
    progress->interactable = false;

    button(c, kBottomRight, {-24, 22}, {300, 84}, "PLAY", 38);
    // The offset of 344 is PLAY's margin of 24 plus its width of 300 and a gap of 20. Turning off
    // interactable puts a disabled button in the picture beside an enabled one.
    Button* upgrade = button(c, kBottomRight, {-344, 22}, {240, 84}, "UPGRADE", 28, Color{0.18f, 0.62f, 0.36f, 1});
    upgrade->interactable = false;
    // Built by hand because button() centres its caption over the full width. Here the label is 68
    // narrower and moved right by 34, so it starts at 68, past the icon that ends at 66.
    SceneObject* daily = image(c, kBottomLeft, {24, 22}, {300, 84}, Color{1, 1, 1, 0.12f}, ui_style::kButtonRadius);
    daily->addComponent<Button>();
    image(daily, kLeft, {22, 0}, {44, 44}, kGold, 0, "coins");
    label(daily, kStretch, {34, 0}, {-68, 0}, "DAILY REWARD", 24, TextAlign::MiddleCenter, true);
  }

  void hud() {
    SceneObject* c = canvas("Hud");
    image(c, kCenter, {0, 0}, {56, 56}, Color{1, 1, 1, 0.9f}, 0, "crosshair");

    SceneObject* health = image(c, kTopLeft, {24, -24}, {300, 44}, Color{0, 0, 0, 0.45f}, 22);
    image(health, kLeft, {6, 0}, {32, 32}, Color{0.95f, 0.3f, 0.3f, 1}, 0, "plus");
    SceneObject* bar = uiObject(world, "bar", health, kStretch, {22, 0}, {-68, -24});
    image(bar, kStretch, {0, 0}, {0, 0}, Color{1, 1, 1, 0.15f}, 5);
    SceneObject* fill = image(bar, kStretch, {0, 0}, {0, 0}, Color{0.95f, 0.3f, 0.3f, 1}, 5);
    // The fill has no size of its own, so its width is the span between its anchors: 0.7 of the
    // bar's 300 - 68 = 232, about 162, with the left edge fixed.
    fill->getComponent<UiRect>()->anchorMax.x = 0.7f;

    SceneObject* kills = image(c, kTop, {0, -18}, {580, 50}, Color{0, 0, 0, 0.45f}, 25);
    label(kills, kStretch, {0, 0}, {0, 0}, "SOLDIERS 3/10    TANKS 1/4    JETS 0/2    JEEPS 2/3", 18,
          TextAlign::MiddleCenter, true);
    Text* level = label(c, kTop, {0, -80}, {400, 40}, "LEVEL 7", 26, TextAlign::MiddleCenter, true);
    // This label and the ammo count have no panel behind them, so a shadow keeps them readable
    // against the background.
    level->shadowColor = kShadow;

    roundButton(c, kTopRight, {-24, -24}, 64, "pause", Color{0, 0, 0, 0.45f});
    image(c, kTopRight, {-104, -30}, {52, 52}, kGold, 0, "rank-captain");

    roundButton(c, kBottomLeft, {40, 40}, 120, "arrow-up", Color{0, 0, 0, 0.4f});
    // A circle like those of roundButton, with a radius of half its size, but put together here
    // because it carries two icons, the ring and the crosshair inside it.
    SceneObject* fire = image(c, kBottomRight, {-40, 40}, {168, 168}, Color{0.9f, 0.25f, 0.2f, 0.75f}, 84);
    fire->addComponent<Button>();
    image(fire, kCenter, {0, 0}, {120, 120}, Color{1, 1, 1, 0.9f}, 0, "ring");
    image(fire, kCenter, {0, 0}, {72, 72}, kWhite, 0, "crosshair");
    image(c, kBottomRight, {-230, 96}, {150, 60}, kWhite, 0, "gun-2");
    Text* ammo = label(c, kBottomRight, {-230, 44}, {150, 50}, "24 / 120", 32, TextAlign::MiddleCenter, true);
    ammo->shadowColor = kShadow;
  }
};

// The last entry must stay a name that is no icon, since the icon test takes the back of its list
// as the unknown one. The 32 names fill four rows of eight; a fifth row would start at 712 of the
// 720 pixels and run off the sheet.
constexpr const char* kIcons[] = {
    "circle",       "dot",          "ring",          "crosshair",   "crosshair-bar", "arrow",        "arrow-left",
    "arrow-up",     "arrow-down",   "chevron-left",  "chevron-right", "play",         "pause",        "close",
    "check",        "plus",         "minus",         "star",        "gear",          "lock",         "coin",
    "coins",        "rank-private", "rank-sergeant", "rank-captain", "gun-0",        "gun-1",        "gun-2",
    "gun-3",        "gun-4",        "gun-5",         "no-such-icon",
};

// Each test builds its objects through screens_, draws world_ into the target held by gl_, and
// reads the pixels back before saving or sampling them.
class UiShowcase : public ::testing::Test {
 protected:
  // A skip here returns before the folder is made and keeps the test body from running, so the
  // tests can use gl_ without checking it.
  void SetUp() override {
    if (!gl_.open()) GTEST_SKIP() << "no display or GL context";
    std::filesystem::create_directories(dir_);
  }
  // The insets are set through a free function and outlive the fixture. shoot ends on the phone
  // size, so without this reset its notch would shift the layout of tests that run later in the
  // same process.
  void TearDown() override { setSafeAreaInsets({}); }

  // expectedDrawCalls: at 1280x720, then at 2400x1080 (where more insides are large enough to
  // draw unblended).
  void shoot(const char* name, Color background, std::pair<int, int> expectedDrawCalls) {
    // The draw counts are compared exactly, so a widget added to menu or hud can call for new
    // expected numbers as well as new pictures.
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{2400, 1080}}) {
      SCOPED_TRACE(w);
      // The phone has a notch on the left and a gesture bar at the bottom.
      setSafeAreaInsets(w == 2400 ? SafeAreaInsets{.left = 110, .bottom = 30} : SafeAreaInsets{});
      gl_.target(w, h, background.r, background.g, background.b);
      drawUi(world_, w, h);
      EXPECT_EQ(lastUiDrawStats().drawCalls, w == 1280 ? expectedDrawCalls.first : expectedDrawCalls.second);
      gl_.read();
      const std::string file = dir_ + "/" + name + "-" + std::to_string(w) + "x" + std::to_string(h) + ".png";
      EXPECT_TRUE(gl_.savePng(file)) << file;
    }
  }

  GlTestContext gl_;
  World world_;
  Screens screens_{world_};
  std::string dir_ = std::string(REDOUBT_TEST_OUTPUT_DIR) + "/ui";
};

TEST_F(UiShowcase, MenuAndHudSnapshots) {
  screens_.menu();
  // Draws per shape kind in each layer of overlapping shapes, inside and outside the list's clip;
  // large opaque insides draw apart, unblended.
  shoot("menu", Color{0.36f, 0.46f, 0.52f, 1}, {11, 11});
  // The menu has to be gone before the next shot, or its canvas would be drawn and counted along
  // with the HUD. The step runs the world once with no time passing.
  world_.destroy(world_.findObject("Menu"));
  world_.step(0.0f);
  screens_.hud();
  shoot("hud", Color{0.48f, 0.62f, 0.74f, 1}, {9, 10});
}

TEST_F(UiShowcase, IconsDrawInsideTheirRectangles) {
  SceneObject* c = screens_.canvas("Icons");
  SceneObject* sheet = screens_.image(c, kStretch, {0, 0}, {0, 0}, Color{0.08f, 0.1f, 0.13f, 1});
  std::vector<Image*> icons;
  int i = 0;
  for (const char* name : kIcons) {
    // Eight cells to a row, with y going down from the top. Icon 10 is in column 2 of row 1, at x
    // = 24 + 312 = 336 and y = -24 - 172 = -196.
    const Vec2 cell(24 + 156.0f * static_cast<float>(i % 8), -24 - 172.0f * static_cast<float>(i / 8));
    // substr stops at the end of a shorter name such as "dot", so the comparison is valid for each
    // entry. Guns get a wide box, the rest a square one.
    const bool gun = std::string_view(name).substr(0, 4) == "gun-";
    SceneObject* o = screens_.image(sheet, kTopLeft, cell + Vec2(14, -10), gun ? Vec2(120, 48) : Vec2(96, 96),
                                    Color{0.95f, 0.85f, 0.55f, 1}, 0, name);
    icons.push_back(o->getComponent<Image>());
    // Starts 118 below the cell's top while a square icon ends at 106. The gap of 12 keeps the
    // caption out of the 4-pixel margin checked below, where its letters would count as ink
    // outside the icon.
    screens_.label(sheet, kTopLeft, cell + Vec2(0, -118), {124, 30}, name, 15, TextAlign::MiddleCenter, false,
                   Color{0.7f, 0.75f, 0.8f, 1});
    ++i;
  }
  gl_.target(1280, 720, 0, 0, 0);
  drawUi(world_, 1280, 720);
  gl_.read();
  EXPECT_TRUE(gl_.savePng(dir_ + "/icons-1280x720.png"));

  // The first cell starts 24 pixels in from the edges, so this corner holds nothing but the
  // sheet's colour.
  const Rgba sheetColor = gl_.pixel(2, 2);
  // Adds up the differences of the three channels and allows for rounding: 2 in each makes 6 and
  // still counts as the sheet, 7 does not.
  auto differs = [&](int x, int y) {
    const Rgba p = gl_.pixel(x, y);
    return std::abs(p.r - sheetColor.r) + std::abs(p.g - sheetColor.g) + std::abs(p.b - sheetColor.b) > 6;
  };
  for (Image* icon : icons) {
    SCOPED_TRACE(icon->sprite);
    const Rect r = icon->getComponent<UiRect>()->screenRect();
    int inside = 0, outside = 0;
    // Scans 4 pixels beyond the rectangle on each side, so a 96x96 icon is checked over 104x104
    // and ink that spills over is seen.
    for (int y = static_cast<int>(r.y) - 4; y < static_cast<int>(r.y + r.height) + 4; ++y) {
      for (int x = static_cast<int>(r.x) - 4; x < static_cast<int>(r.x + r.width) + 4; ++x) {
        const bool in = x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
        if (differs(x, y)) ++(in ? inside : outside);
      }
    }
    // At least a twentieth must be inked, which catches an icon that draws nothing: a 96x96 one
    // needs more than 460 pixels, a 120x48 gun more than 288.
    EXPECT_GT(inside, static_cast<int>(r.width * r.height * 0.05f));
    EXPECT_EQ(outside, 0);
  }
  // A name that is no icon fills its rectangle.
  const Rect unknown = icons.back()->getComponent<UiRect>()->screenRect();
  // Tested next to a corner, which a round or centred shape would leave empty.
  EXPECT_TRUE(differs(static_cast<int>(unknown.x + 1), static_cast<int>(unknown.y + 1)));
}

}  // namespace
