#!/usr/bin/env python3
"""Writes the menu panels of content/scenes/menu.json (every panel but the in-game display, which
is written by hand), the menu component's bindings and the shop's gun models. Each generated part
sits between a pair of marker comments in the scene; the rest of the file is left as it is, and
MenuManager bindings added to the scene by hand (for the in-game display) are kept.

Layout is in reference-canvas units (1280 x 720, matched by height): a 16:9 screen is 1280 wide,
20:9 is 1600, so panels keep to the middle 1280 and edge pieces are anchored to the edges. Every
button is at least 64 units tall (a thumb on a phone), most 80 or more.

Run from the repository root: tools/content/gen_menu.py
"""
import json
import pathlib
import re
import sys

sys.path.insert(0, str(pathlib.Path(__file__).parent))
from gen_weapons import GUNS, MODELS  # noqa: E402

SCENE = pathlib.Path("content/scenes/menu.json")
C = "PersistentRoot/Canvas"
SHOP_CAMERA = "PersistentRoot/ShopStage/ShopCamera"
LEVELS = 35
ENVIRONMENTS = [("Desert", [0.78, 0.6, 0.32, 1]), ("Forest", [0.3, 0.55, 0.3, 1]), ("Snow", [0.5, 0.64, 0.78, 1])]
STATS = [  # field suffix, caption prefix, upgrade operation, tier prices
    ("Magzine", "MAGAZINE", "UpGradeMagzine", (100, 200, 300)),
    ("Damage", "DAMAGE", "UpGradeDamage", (250, 500, 750)),
    ("Range", "RANGE", "UpGradeRange", (200, 400, 600)),
    ("FireRate", "FIRE RATE", "UpGradeFireRate", (150, 300, 450)),
    ("Zoom", "ZOOM", "UpGradeZoom", (100, 250, 500)),
]

PANEL = [0.06, 0.08, 0.11, 0.92]
DARK = [0.06, 0.08, 0.11, 0.85]
GREEN = [0.2, 0.66, 0.34, 1]
BLUE = [0.17, 0.45, 0.86, 1]
GREY = [0.24, 0.27, 0.33, 1]
RED = [0.78, 0.22, 0.18, 1]
GOLD = [1, 0.86, 0.4, 1]
ORANGE = [0.86, 0.55, 0.12, 1]
MUTED = [0.72, 0.76, 0.82, 1]
PRESSED = [0.75, 0.75, 0.75, 1]


# ---- building blocks ---------------------------------------------------------------------------

def rect(size, pos=(0, 0), anchor=(0.5, 0.5), anchor_max=None, pivot=None):
    r = {"type": "UiRect"}
    amax = anchor_max or anchor
    if list(anchor) != [0.5, 0.5] or list(amax) != [0.5, 0.5]:
        r["anchorMin"] = list(anchor)
        r["anchorMax"] = list(amax)
    if pivot is not None:
        r["pivot"] = list(pivot)
    if list(pos) != [0, 0]:
        r["anchoredPosition"] = list(pos)
    r["sizeDelta"] = list(size)
    return r


FILL = {"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}


def obj(name, components=(), children=(), active=None):
    o = {"name": name}
    if active is not None:
        o["active"] = active
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def image(color, sprite=None, radius=None, raycast=True):
    i = {"type": "Image"}
    if sprite:
        i["sprite"] = sprite
    i["color"] = color
    if radius:
        i["cornerRadius"] = radius
    if not raycast:
        i["raycastTarget"] = False
    return i


def text(value, size, color=None, bold=True, align=None, wrap=False, shadow=False):
    t = {"type": "Text", "text": value, "fontSize": size}
    if bold:
        t["bold"] = True
    if align:
        t["alignment"] = align
    if color:
        t["color"] = color
    if wrap:
        t["wrap"] = True
    if shadow:
        t["shadowColor"] = [0, 0, 0, 0.7]
    return t


def call(method, arg=None):
    c = {"target": C, "method": "MenuManager." + method}
    if arg is not None:
        c["arg"] = str(arg)
    return c


def button(*calls, **fields):
    b = {"type": "Button", "pressedColor": PRESSED}
    b.update(fields)
    if calls:
        b["onClick"] = list(calls)
    return b


def label(value, size, name="Label", color=None, pos=(0, 0)):
    r = dict(FILL)
    if list(pos) != [0, 0]:
        r = dict(r, anchoredPosition=list(pos))
    return obj(name, [r, text(value, size, color)])


def push_button(name, caption, size, pos, color, *calls, anchor=(0.5, 0), pivot=(0.5, 0), font=32, icon=None, key=None, **fields):
    children = []
    if icon:
        children.append(obj("Icon", [rect((40, 40), (28, 0), (0, 0.5), pivot=(0, 0.5)), image([1, 1, 1, 1], icon, raycast=False)]))
    if icon:
        children.append(obj("Label", [dict(FILL, anchoredPosition=[30, 0], sizeDelta=[-60, 0]), text(caption, font)]))
    else:
        children.append(label(caption, font))
    keys = [{"type": "KeyBinding", "key": key}] if key else []
    return obj(name, keys + [rect(size, pos, anchor, pivot=pivot), image(color, radius=22), button(*calls, **fields)], children)


# ---- entrances (MenuAnimation: 0.07 of the way a frame, there on the 15th frame) ----------------
# The start is the place or scale authored on the object; each showing replays the entrance and
# each hiding puts the start back. Panels that the back button is moved under (the armory, the
# battlefields, settings) keep still themselves: the button keeps its place on screen when it
# is moved, and would keep it wrong under a panel caught mid-way.

def grow_in(o, start=0.8, final=1):
    o["scale"] = [start, start, 1]
    o["components"].append({"type": "MenuAnimation", "m_AnimType": "SCALE", "m_FinalPosition": [final, final, 1]})
    return o


def slide_in(o, start):
    """Slides a rect with an image or a text from `start` to its authored anchored position."""
    r = next(c for c in o["components"] if c["type"] == "UiRect")
    final = r.get("anchoredPosition", [0, 0])
    r["anchoredPosition"] = list(start)
    o["components"].append({"type": "MenuAnimation", "m_FinalPosition": [final[0], final[1], 0]})
    return o


def dialog(name, size, children, grow=True):
    d = obj(name, [rect(size), image(PANEL, radius=26)], children, active=False)
    return grow_in(d) if grow else d


def title(value, y=-30, size=48, color=None, height=64):
    return obj("Title", [rect((0, height), (0, y), (0, 1), (1, 1), (0.5, 1)), text(value, size, color, shadow=True)])


def cash(y=-28):
    return [
        obj("CashPill", [rect((280, 64), (-24, y), (1, 1), pivot=(1, 1)), image(DARK, radius=32, raycast=False)],
            [obj("Coin", [rect((40, 40), (12, 0), (0, 0.5), pivot=(0, 0.5)), image([1, 0.8, 0.3, 1], "coin", raycast=False)])]),
        obj("Cash", [rect((200, 52), (-40, y - 6), (1, 1), pivot=(1, 1)), text("$0", 30, GOLD, align="MiddleLeft")]),
    ]


def back_button():
    return obj("Back", [rect((170, 72), (24, -24), (0, 1), pivot=(0, 1)), image(DARK, radius=30),
                        button(call("OnBtnBackClick"), pressedColor=[0.7, 0.7, 0.7, 1]),
                        text("BACK", 26, align="MiddleCenter")],
               [obj("Icon", [rect((26, 26), (16, 0), (0, 0.5), pivot=(0, 0.5)), image([1, 1, 1, 1], "chevron-left", raycast=False)])])


def backdrop(color=(0.04, 0.06, 0.09, 0.72)):
    return [FILL, image(list(color), raycast=False)]


# ---- panels ------------------------------------------------------------------------------------

def main_menu():
    leaderboard = {"target": "PersistentRoot", "method": "GooglePlayServicesManager.ShowLeaderBoard"}
    row = [("Settings", "SETTINGS", call("OnBtnSettingClick"), BLUE, "gear"),
           ("DailyRewards", "DAILY", call("OnBtnDailyRewardsClick"), BLUE, "coins"),
           ("Leaderboard", "LEADERBOARD", leaderboard, BLUE, None),
           ("Rate", "RATE US", call("OnBtnRateUsClick"), BLUE, "star"),
           ("Quit", "QUIT", call("OnBtnQuitClick"), GREY, None)]
    buttons = [push_button(n, c, (224, 88), (-472 + 236 * i, 72), col, h, font=24, icon=ic)
               for i, (n, c, h, col, ic) in enumerate(row)]
    return obj("MainMenu", [FILL, image([0.10, 0.13, 0.17, 0.94], raycast=False)], [
        slide_in(obj("Title", [rect((900, 120), (0, -96), (0.5, 1), pivot=(0.5, 1)), text("REDOUBT", 104, shadow=True)]), (0, 140)),
        *cash(),
        obj("RankPill", [rect((76, 64), (-320, -28), (1, 1), pivot=(1, 1)), image(DARK, radius=32, raycast=False)]),
        obj("Rank", [rect((56, 56), (-330, -32), (1, 1), pivot=(1, 1)), image([1, 0.8, 0.3, 1], "rank-private")]),
        obj("Subtitle", [rect((700, 36), (0, -214), (0.5, 1), pivot=(0.5, 1)), text("HOLD THE LINE", 26, [0.95, 0.96, 0.98, 1])]),
        push_button("Play", "PLAY", (440, 112), (0, 200), GREEN, call("OnBtnPlayClick"), font=52, icon="play"),
        *buttons,
        # Usable only while a video is loaded (the menus make it so).
        push_button("FreeCash", "FREE $100", (260, 72), (-24, -104), ORANGE, call("OnBtnWatchVideoClick", 0),
                    anchor=(1, 1), pivot=(1, 1), font=26, icon="play", interactable=False),
        obj("Privacy", [rect((190, 64), (24, -28), (0, 1), pivot=(0, 1)), image(DARK, radius=24),
                        button(call("btnPrivacyPolicy")), text("PRIVACY", 22, MUTED, align="MiddleCenter")]),
    ], active=False)


GUN_NAMES = ["PISTOL", "MP5", "MINIGUN", "SNIPER", "LAUNCHER"]


def gun_row(i, g):
    return obj(f"Gun{i}", [rect((300, 96), (0, -108 * i), (0, 1), pivot=(0, 1)), image([0.14, 0.2, 0.3, 1], "tile"),
                           button(call("btnEquipGun", i), highlightedSprite="tile", selectedSprite="tile-selected",
                                  selectedColor=[1, 1, 1, 1])], [
        obj("Icon", [rect((120, 56), (14, -6), (0, 1), pivot=(0, 1)), image([0.92, 0.94, 0.97, 1], f"gun-{i}", raycast=False)]),
        obj("Name", [rect((160, 28), (14, 6), (0, 0), pivot=(0, 0)), text(GUN_NAMES[i], 20, align="MiddleLeft")]),
    ])


def buy_button(i, g):
    return obj(f"Buy{i}", [rect((124, 80), (168, -108 * i - 8), (0, 1), pivot=(0, 1)), image(GREEN, radius=18),
                           button(call("btnBuyGun", i))], [
        obj("Label", [rect((0, 30), (0, -8), (0, 1), (1, 1), (0.5, 1)), text("BUY", 24)]),
        obj("Price", [rect((0, 30), (0, 8), (0, 0), (1, 0), (0.5, 0)), text(f"${g['price']}", 22, GOLD)]),
    ], active=i != 0)


def stat_row(k, stat):
    suffix, caption, op, prices = stat
    tiers = [obj(f"Tier{t + 1}", [rect((108, 68), (110 * t, 0), (0, 0), pivot=(0, 0)), image(BLUE, radius=16),
                                  button(call(op, t))], [
        obj("Tier", [rect((0, 24), (0, -4), (0, 1), (1, 1), (0.5, 1)), text(f"TIER {t + 1}", 16, MUTED)]),
        obj("Price", [rect((0, 34), (0, 6), (0, 0), (1, 0), (0.5, 0)), text(f"${p}", 26, GOLD)]),
    ]) for t, p in enumerate(prices)]
    return obj(suffix, [rect((0, 106), (0, -112 * k), (0, 1), (1, 1), (0.5, 1))], [
        obj("Caption", [rect((150, 106), (0, 0), (0, 0.5), pivot=(0, 0.5)), text(f"{caption}\n0", 22, align="MiddleLeft", wrap=True)]),
        obj("Bar", [rect((330, 22), (154, -6), (0, 1), pivot=(0, 1)),
                    {"type": "Slider", "interactable": False, "maxValue": 1, "value": 0,
                     "trackColor": [1, 1, 1, 0.2], "fillColor": [1, 0.78, 0.3, 1], "handleColor": [0, 0, 0, 0]}]),
        obj("Tiers", [rect((330, 68), (154, 0), (0, 0), pivot=(0, 0))], tiers),
    ])


def gun_selection():
    return obj("GunSelection", backdrop(), [
        obj("Next", [rect((300, 96), (-90, 36), (0.5, 0), pivot=(0.5, 0)), image(GREEN, radius=22),
                     button(call("OnBtnGunSelectionNextClick"))], [label("NEXT", 40)]),
        back_button(),
        *cash(),
        title("ARMORY", y=-28),
        obj("Guns", [rect((300, 528), (24, -112), (0, 1), pivot=(0, 1))], [gun_row(i, g) for i, g in enumerate(GUNS)]),
        obj("BuyButtons", [rect((300, 528), (24, -112), (0, 1), pivot=(0, 1))], [buy_button(i, g) for i, g in enumerate(GUNS)]),
        grow_in(obj("ModelFrame", [rect((400, 440), (-90, -112), (0.5, 1), pivot=(0.5, 1)), image([0.62, 0.67, 0.73, 0.92], radius=24, raycast=False)], [
            obj("Model", [rect((400, 420)), {"type": "RawImage", "texture": "shop-gun"},
                          {"type": "EventTrigger", "onPointerDown": [{"target": SHOP_CAMERA, "method": "MouseOrbit.IsDraging"}],
                           "onPointerUp": [{"target": SHOP_CAMERA, "method": "MouseOrbit.IsNotDraging"}]}]),
        ]), start=0.6),
        obj("Stats", [rect((484, 560), (-24, -108), (1, 1), pivot=(1, 1))], [stat_row(k, s) for k, s in enumerate(STATS)]),
    ], active=False)


def environment_button(i, env):
    name, color = env
    return obj(name, [rect((300, 128), (-320 + 320 * i, -104), (0.5, 1), pivot=(0.5, 1)), image(color, "tile"),
                      button(call("btnSelectEnvironment"), call("btnEnvironmentSelection", i),
                             highlightedSprite="tile", selectedSprite="tile-selected", selectedColor=[1, 1, 1, 1])],
               [obj("Caption", [FILL, text(name.upper(), 36, shadow=True)])])


def unlock_button(i, env):
    name, _ = env
    return obj(f"Unlock{name}", [rect((300, 128), (-320 + 320 * i, -104), (0.5, 1), pivot=(0.5, 1)),
                                 image([0.02, 0.03, 0.05, 0.78], radius=22), button(call("OnBtnUnlockEnvironment", i))], [
        obj("Lock", [rect((44, 44), (0, -14), (0.5, 1), pivot=(0.5, 1)), image([1, 1, 1, 0.9], "lock", raycast=False)]),
        obj("Caption", [rect((0, 56), (0, 8), (0, 0), (1, 0), (0.5, 0)), text(f"{name.upper()}\nWATCH AD TO UNLOCK", 20, wrap=True)]),
    ], active=False)


def level_button(i):
    col, row = i % 7, i // 7
    return obj(f"Level{i + 1}", [rect((112, 100), (16 + 128 * col, -16 - 116 * row), (0, 1), pivot=(0, 1)),
                                 image([0.17, 0.42, 0.82, 1], "tile"), button(call("btnSelectLevel", i), disabledSprite="lock")],
               [obj("Caption", [FILL, text(str(i + 1), 44)])])


def environment_selection():
    rows = (LEVELS + 6) // 7
    content_height = 16 + 116 * rows
    return obj("EnvironmentSelection", backdrop(), [
        slide_in(title("SELECT BATTLEFIELD", y=-28), (0, 100)),
        *cash(),
        *[environment_button(i, e) for i, e in enumerate(ENVIRONMENTS)],
        *[unlock_button(i, e) for i, e in enumerate(ENVIRONMENTS)],
        obj("LevelList", [rect((916, 420), (0, 24), (0.5, 0), pivot=(0.5, 0)), image([0.02, 0.03, 0.05, 0.5], radius=22),
                          {"type": "ScrollView", "content": f"{C}/EnvironmentSelection/LevelList/Levels"}], [
            obj("Levels", [rect((0, content_height), (0, 0), (0, 1), (1, 1), (0.5, 1))], [level_button(i) for i in range(LEVELS)]),
        ]),
    ], active=False)


def settings():
    def slider_row(name, caption, y, handler):
        return obj(name, [rect((0, 64), (0, y), (0, 1), (1, 1), (0.5, 1))], [
            obj("Caption", [rect((180, 64), (48, 0), (0, 0.5), pivot=(0, 0.5)), text(caption, 28, align="MiddleLeft")]),
            obj("Slider", [rect((380, 64), (-48, 0), (1, 0.5), pivot=(1, 0.5)),
                           {"type": "Slider", "value": 1, "onValueChanged": [call(handler)]}]),
        ])
    return dialog("Settings", (680, 592), grow=False, children=[
        title("SETTINGS", y=-28, size=44),
        slider_row("Music", "MUSIC", -112, "MusicSlider"),
        slider_row("Sound", "SOUND", -192, "SoundSlider"),
        obj("LeftHand", [rect((584, 72), (0, -276), (0.5, 1), pivot=(0.5, 1)),
                         {"type": "Toggle", "onValueChanged": [call("TogglePressed")]}], [
            obj("Caption", [rect((-96, 0), (48, 0), (0, 0), (1, 1)), text("LEFT-HAND CONTROLS", 28, align="MiddleLeft")]),
        ]),
        # Each tap steps the 3D view's detail down a level, from the lowest back to the highest.
        obj("Graphics", [rect((0, 72), (0, -364), (0, 1), (1, 1), (0.5, 1))], [
            obj("Caption", [rect((180, 72), (48, 0), (0, 0.5), pivot=(0, 0.5)), text("GRAPHICS", 28, align="MiddleLeft")]),
            push_button("Quality", "HIGH", (260, 72), (-48, 0), GREY, call("OnBtnGraphicsClick"), anchor=(1, 0.5), pivot=(1, 0.5),
                        font=28),
        ]),
        push_button("Done", "DONE", (260, 84), (0, 32), BLUE, call("OnBtnBackClick")),
    ])


def pause():
    return dialog("Pause", (640, 460), [
        title("PAUSED", y=-30, size=52),
        push_button("Resume", "RESUME", (400, 96), (0, 148), GREEN, call("OnBtnBackClick"), font=36, icon="play", key="Escape"),
        push_button("Restart", "RESTART", (180, 84), (-200, 36), BLUE, call("OnBtnRestartClick"), font=26),
        push_button("Settings", "SETTINGS", (180, 84), (0, 36), BLUE, call("OnBtnSettingClick"), font=26),
        push_button("Home", "HOME", (180, 84), (200, 36), GREY, call("OnBtnHomeClick"), font=26),
    ])


def end_buttons(with_next):
    items = [("Home", "HOME", call("OnBtnHomeClick"), GREY), ("Restart", "RESTART", call("OnBtnRestartClick"), BLUE)]
    if with_next:
        items.append(("Next", "NEXT", call("OnBtnNextLevelClick"), GREEN))
    w = 190
    x0 = -(len(items) - 1) * (w + 16) / 2
    return [push_button(n, c, (w, 88), (x0 + i * (w + 16), 0), col, h, font=30) for i, (n, c, h, col) in enumerate(items)]


def game_complete():
    # Children 1 (the reward) and 3 (the buttons) carry the animations the level controller
    # starts when the count-up ends; leaving the level stops them.
    # The reward counts a little below the coins and lifts into line; the buttons, usable from
    # the start, grow to full size.
    return dialog("GameComplete", (680, 460), [
        title("LEVEL COMPLETE", y=-30, size=50, color=[1, 0.82, 0.32, 1]),
        obj("Reward", [rect((260, 80), (-40, -219), (0.5, 1), pivot=(0, 0.5)), text("0", 64, align="MiddleLeft"),
                       {"type": "MenuAnimation", "enabled": False, "m_FinalPosition": [-40, -205, 0]}]),
        obj("Coins", [rect((84, 84), (-56, -205), (0.5, 1), pivot=(1, 0.5)), image([1, 0.8, 0.3, 1], "coins")]),
        dict(obj("Buttons", [rect((0, 88), (0, 36), (0, 0), (1, 0), (0.5, 0)),
                             {"type": "MenuAnimation", "enabled": False, "m_AnimType": "SCALE", "m_FinalPosition": [1, 1, 1]}],
                 end_buttons(True)), scale=[0.6, 0.6, 1]),
        obj("Caption", [rect((0, 32), (0, -118), (0, 1), (1, 1), (0.5, 1)), text("CASH REWARD", 22, MUTED)]),
    ])


def game_over():
    return dialog("GameOver", (680, 420), [
        title("Mission Failed", y=-36, size=52, color=[1, 0.36, 0.3, 1]),
        obj("Hint", [rect((-60, 40), (0, -112), (0, 1), (1, 1), (0.5, 1)), text("The redoubt has fallen.", 26, MUTED, bold=False)]),
        push_button("SkipLevel", "SKIP LEVEL", (320, 72), (0, 140), ORANGE, call("OnBtnWatchVideoClick", 3),
                    font=26, icon="play", interactable=False),
        obj("Buttons", [rect((0, 88), (0, 40), (0, 0), (1, 0), (0.5, 0))], end_buttons(False)),
    ])


def message_dialog(name, buttons, size=(660, 340)):
    return dialog(name, size, [
        obj("Message", [rect((-80, -170), (0, 56), (0, 0), (1, 1)), text("", 32, wrap=True, bold=False)]),
        *buttons,
    ])


def quit_dialog():
    return dialog("Quit", (640, 340), [
        obj("Title", [rect((-60, 110), (0, -36), (0, 1), (1, 1), (0.5, 1)), text("Leave the battlefield?", 38, wrap=True)]),
        push_button("No", "STAY", (250, 88), (-135, 36), BLUE, call("OnBtnBackClick"), font=30),
        push_button("Yes", "QUIT", (250, 88), (135, 36), RED, call("OnBtnYesQuitClick"), font=30),
    ])


def loading():
    return obj("Loading", [FILL], [
        obj("Backdrop", [rect((400, 400), anchor=(0, 0), anchor_max=(1, 1)), image([0.03, 0.04, 0.06, 0.96])]),
        obj("Label", [rect((600, 80)), text("LOADING...", 44)]),
    ], active=False)


def daily_rewards():
    # The rewards calendar brings its own window, buttons and prize panel.
    return obj("DailyRewards", [FILL, image([0, 0, 0, 0.45])], [
        {"name": "DailyRewardsCalendar", "template": "templates/services/daily_rewards_calendar.json"},
    ], active=False)


def video_offer(name, caption, message, picture, code):
    return dialog(name, (660, 400), [
        obj("Title", [rect((-60, 56), (0, -28), (0, 1), (1, 1), (0.5, 1)), text(caption, 36, GOLD, wrap=True)]),
        obj("Picture", [rect((96, 96), (-200, -100), (0.5, 1), pivot=(0.5, 1)), image([1, 0.8, 0.3, 1], picture, raycast=False)]),
        obj("Message", [rect((380, 110), (60, -92), (0.5, 1), pivot=(0.5, 1)), text(message, 28, wrap=True, bold=False, align="MiddleLeft")]),
        # Usable only while a video is loaded (the menus make it so).
        push_button("Watch", "WATCH", (250, 88), (135, 36), GREEN, call("OnBtnWatchVideoClick", code), font=30, icon="play",
                    interactable=False),
        push_button("Cancel", "NO THANKS", (250, 88), (-135, 36), GREY, call("OnBtnBackClick"), font=26),
    ])


def level_fade():
    """The overlay the level controller fades out of the loading panel's dark after each level
    load; over the in-game display and the dialogs, letting touches through."""
    return obj("LevelFade", [dict(FILL, ignoreSafeArea=True),
                             {"type": "LevelLoadFade", "LevelLoadFadeobj": f"{C}/LevelFade/Overlay", "fadeImage": f"{C}/LevelFade/Overlay"}],
               [obj("Overlay", [FILL, image([0.03, 0.04, 0.06, 1], raycast=False)], active=False)])


def congrats():
    # The body is the first label under the panel; the title is the label of child 1 of child 0.
    return obj("Congrats", [FILL, image([0, 0, 0, 0.45], raycast=True)], [
        grow_in(obj("Box", [rect((680, 420)), image(PANEL, radius=26)], [
            obj("Body", [rect((-60, 60), (0, -200), (0, 1), (1, 1), (0.5, 1)), text("", 32, GOLD, wrap=True)]),
            obj("Title", [rect((-60, 100), (0, -84), (0, 1), (1, 1), (0.5, 1)), text("", 40, wrap=True)]),
            obj("Star", [rect((96, 96), (0, 0), (0.5, 1)), image([1, 0.8, 0.3, 1], "star", raycast=False)]),
            push_button("Ok", "GREAT", (280, 88), (0, 36), GREEN, call("OnBtnBackClick")),
        ])),
    ], active=False)


def shop_stage():
    """The shop's gun models, far under the battlefield, seen by their own camera into a texture."""
    models = []
    for i, g in enumerate(GUNS):
        L = g["length"]
        # Centred on the whole model: barrels reach past the body.
        reach = L + (0.3 if g.get("barrel") else 0.15)
        models.append({"name": g["name"], "active": i == 0, "position": [0, 0, round(-reach * 0.5, 3)],
                       "children": MODELS[g["name"]](L)})
    return {
        "name": "ShopStage", "position": [0, -2000, 0],
        "children": [
            {"name": "Turntable", "rotation": [0, 90, 0], "children": [
                {"name": "Tilt", "rotation": [-12, 0, 0], "children": models}]},
            {"name": "ShopCamera", "position": [0, 0.04, -1.6], "components": [
                {"type": "Camera", "fieldOfView": 45, "nearClipPlane": 0.05, "farClipPlane": 6, "clearFlags": "SolidColor",
                 "backgroundColor": [0, 0, 0, 0], "targetTexture": "shop-gun", "targetWidth": 480, "targetHeight": 504, "depth": -5},
                # Circles the model, slowly when left alone; drags on the armory's model picture turn it.
                {"type": "MouseOrbit", "target": "PersistentRoot/ShopStage/Turntable", "distance": 1.6}]},
        ],
    }


def menu_manager():
    g = f"{C}/GunSelection"
    e = f"{C}/EnvironmentSelection"
    hud = f"{C}/GamePlay"
    stats = {s[0]: f"{g}/Stats/{s[0]}" for s in STATS}
    fields = {
        "packageName": "com.redoubt.game",
        "m_sldMusic": f"{C}/Settings/Music/Slider",
        "m_sldSound": f"{C}/Settings/Sound/Slider",
        "m_togLeftRightControls": f"{C}/Settings/LeftHand",
        "m_TxtGraphics": f"{C}/Settings/Graphics/Quality/Label",
    }
    for panel, name in [("MainMenu", "MainMenu"), ("GunSelection", "GunSelection"), ("EnvironmentSelection", "EnvironmentSelection"),
                        ("Settings", "Settings"), ("Pause", "Pause"), ("GameComplete", "GameComplete"), ("GameOver", "GameOver"),
                        ("Quit", "Quit"), ("Loading", "Loading"), ("GamePlay", "GamePlay"), ("DailyRewards", "DailyRewards"),
                        ("PopUp", "PopUp"), ("PopUpVideoAd", "PopUpVideoAd"), ("PopUpVideoAdEnv", "PopUpVideoAdEnv"),
                        ("InsufficientBalance", "InsufficientBalance"), ("Congrats", "Congrats")]:
        fields[f"m_Pnl{panel}"] = f"{C}/{name}"
    fields.update({
        "m_BtnBack": f"{g}/Back",
        "m_PnlGuns": f"{g}/Guns",
        "m_TxtMagzine": f"{stats['Magzine']}/Caption", "m_TxtDamage": f"{stats['Damage']}/Caption",
        "m_TxtRange": f"{stats['Range']}/Caption", "m_TxtFireRate": f"{stats['FireRate']}/Caption",
        "m_TxtZoom": f"{stats['Zoom']}/Caption",
        "m_PnlLevels": f"{e}/LevelList/Levels",
        "m_btnLeftHand": f"{hud}/LeftHand", "m_btnRightHand": f"{hud}/RightHand",
        "m_CamFor3dGun": SHOP_CAMERA,
    })
    for s in STATS:
        fields["upgrade" + s[0]] = [f"{stats[s[0]]}/Tiers/Tier{t}" for t in (1, 2, 3)]
    fields["Guns3d"] = [f"PersistentRoot/ShopStage/Turntable/Tilt/{gun['name']}" for gun in GUNS]
    for s in STATS:
        fields["sld" + s[0]] = f"{stats[s[0]]}/Bar"
    fields.update({
        "m_btnGuns": [f"{g}/Guns/Gun{i}" for i in range(len(GUNS))],
        "m_btnBuyGun": [f"{g}/BuyButtons/Buy{i}" for i in range(len(GUNS))],
        "m_btnUnlockEnv": [f"{e}/Unlock{n}" for n, _ in ENVIRONMENTS],
        "m_btnEnvironment": [f"{e}/{n}" for n, _ in ENVIRONMENTS],
        "m_txtUserCash": [f"{C}/MainMenu/Cash", f"{g}/Cash", f"{e}/Cash"],
        "scrollRect": f"{e}/LevelList",
        "m_TxtEnemiesKilled": f"{hud}/Kills/Soldiers", "m_TxtTanksDestroyed": f"{hud}/Kills/Tanks",
        "m_TxtJetsDestroyed": f"{hud}/Kills/Jets", "m_TxtJeepsDestroyed": f"{hud}/Kills/Jeeps",
        "m_TxtRemainingBulletsR": f"{hud}/RightHand/BulletsR", "m_TxtRemainingBulletsL": f"{hud}/LeftHand/BulletsL",
        "m_txtLevelCompleteReward": f"{C}/GameComplete/Reward",
        "m_txtLevelNo": f"{hud}/LevelCaption",
        "m_txtPopUpVidTitle": f"{C}/PopUpVideoAd/Title", "m_txtPopUpVidTitleEnv": f"{C}/PopUpVideoAdEnv/Title",
        "m_sldPlayerHealth": f"{hud}/PlayerHud/HealthBar",
        "spriteRank": ["rank-private", "rank-sergeant", "rank-captain"],
        "m_imgPlayerRank": [f"{C}/MainMenu/Rank"],
        "imgRewardINpOPuPvID": f"{C}/PopUpVideoAd/Picture",
        "spriteRewardINpOPuPvID": ["arrow-up", "star", "plus"],  # rocket, air support, health kit
        "sldGPzoomL": f"{hud}/LeftHand/ZoomL", "sldGPzoomR": f"{hud}/RightHand/ZoomR",
        "m_btnWatchVideoAds": [f"{C}/PopUpVideoAd/Watch", f"{C}/PopUpVideoAdEnv/Watch", f"{C}/MainMenu/FreeCash",
                               f"{C}/GameOver/SkipLevel"],
        "JetPrefab": "templates/support/support_jet.json", "RocketPrefab": "templates/support/rocket.json",
        "rocketPosition": "PersistentRoot/Player/Body/RocketLaunch",
        # The support items of the in-game display (a template there).
        "m_AeroplaneAttack": f"{hud}/Support/AirSupport", "m_RocketAttack": f"{hud}/Support/Rocket",
        "m_HealthKit": f"{hud}/Support/HealthKit",
        "m_availableAirSupports": f"{hud}/Support/AirSupport/Count", "m_availableRockets": f"{hud}/Support/Rocket/Count",
        "m_availableHealthKits": f"{hud}/Support/HealthKit/Count",
        "m_btnVidAA": f"{hud}/Support/VidAirSupport", "m_btnVidR": f"{hud}/Support/VidRocket",
        "m_btnVidHK": f"{hud}/Support/VidHealthKit",
    })
    # Only the fields the component registers: a binding the code does not know yet is reported
    # here rather than breaking the scene.
    known = set()
    for src in pathlib.Path("game/menus").glob("*.cpp"):
        known.update(re.findall(r't\.field\("(\w+)"', src.read_text()))
    missing = [k for k in fields if k not in known]
    if missing:
        print("gen_menu: MenuManager does not register", ", ".join(missing), file=sys.stderr)
    component = {"type": "MenuManager", **{k: v for k, v in fields.items() if k in known}}
    # Bindings written into the scene by hand (the in-game display's, say) are kept.
    for k, v in authored_menu_manager().items():
        component.setdefault(k, v)
    return component


def authored_menu_manager():
    """The MenuManager fields the scene holds now, between its markers."""
    text = SCENE.read_text()
    m = re.search(r"// generated: menu component \(tools/content/gen_menu.py\)\n(.*?)\n\s*// end generated: menu component", text, re.S)
    if not m or not m.group(1).strip():
        return {}
    return json.loads(m.group(1))


# ---- writing -----------------------------------------------------------------------------------

SEP = (", ", ": ")


def dump(value, indent):
    """An object on one line when it is short; else its own keys on the first line, one
    component a line and its children below, two spaces deeper each level. Other dicts (the
    menu component) put one key a line."""
    flat = json.dumps(value, separators=SEP)
    if len(flat) + indent <= 150:
        return flat
    pad = " " * indent
    if "name" not in value:
        keys = [f"{pad}  {json.dumps(k)}: {json.dumps(v, separators=SEP)}" for k, v in value.items()]
        return "{\n" + ",\n".join(keys) + "\n" + pad + "}"
    head = ", ".join(f"{json.dumps(k)}: {json.dumps(v, separators=SEP)}" for k, v in value.items()
                     if k not in ("components", "children"))
    parts = ["{ " + head]
    if value.get("components"):
        comps = ",\n".join(f"{pad}    {json.dumps(c, separators=SEP)}" for c in value["components"])
        parts.append(f'{pad}  "components": [\n{comps} ]')
    if value.get("children"):
        kids = ",\n".join(f"{pad}    {dump(c, indent + 4)}" for c in value["children"])
        parts.append(f'{pad}  "children": [\n{kids} ]')
    return ",\n".join(parts) + " }"


def splice(text, marker, items, indent):
    begin = f"// generated: {marker} (tools/content/gen_menu.py)"
    end = f"// end generated: {marker}"
    pattern = re.compile(r"( *)" + re.escape(begin) + r".*?" + re.escape(end), re.S)
    m = pattern.search(text)
    if not m:
        sys.exit(f"gen_menu: {SCENE} has no marker '{begin}'")
    pad = " " * indent
    body = ",\n".join(pad + dump(i, indent) for i in items)
    block = f"{pad}{begin}\n{body}\n{pad}{end}"
    return text[:m.start()] + block + text[m.end():]


def main():
    text = SCENE.read_text()
    text = splice(text, "menu component", [menu_manager()], 12)
    text = splice(text, "shop stage", [shop_stage()], 8)
    text = splice(text, "menu panels", [main_menu(), gun_selection(), environment_selection(), settings(), pause(),
                                        game_complete(), game_over(), quit_dialog(), loading()], 12)
    text = splice(text, "dialogs", [daily_rewards(),
                                    message_dialog("PopUp", [push_button("Yes", "BUY", (250, 88), (135, 36), GREEN, call("btnGunBought"), font=30),
                                                             push_button("No", "CANCEL", (250, 88), (-135, 36), GREY, call("OnBtnBackClick"), font=30)]),
                                    video_offer("PopUpVideoAd", "ROCKET", "Watch a short video to get one more.", "arrow-up", 2),
                                    video_offer("PopUpVideoAdEnv", "Watch Video ADs To Unlock",
                                                "Watch a short video to open this battlefield.", "lock", 1),
                                    message_dialog("InsufficientBalance", [push_button("Ok", "OK", (250, 88), (0, 36), BLUE, call("OnBtnBackClick"))]),
                                    congrats(), level_fade()], 12)
    SCENE.write_text(text)


if __name__ == "__main__":
    main()
