#!/usr/bin/env python3
"""Writes the home screen's layout, content/ui/Home.json: the sweeping hint hand, the hint
line (its text follows what the player uses: touch, keys or a controller), the settings and
car buttons inside the safe area, the load error line and the quit confirmation.
Run from the repository root: python3 tools/content/make_home_layout.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_reward_layouts import node, rect, image, write  # noqa: E402
from make_service_layouts import DIM, INK, action, label, text_button  # noqa: E402

# The bottom row, inside the safe area: the car button in the corner and the hint beside it,
# short enough that the two never meet on the narrowest screen (1080 units wide).
ROW_Y = 110
CAR_BUTTON = 170
CAR_BUTTON_X = -110                   # from the right edge to the button's centre
HINT_MARGIN = -CAR_BUTTON_X + CAR_BUTTON // 2 + 20   # from each side: the button's width and a gap


def settings_button():
    return node("Setting", [rect((130, 130), "top_left")], [
        node("Button", [rect((0, 0), "stretch"), image("button_blue", hits=True),
                        {"type": "Button", "on_click": [action("OnSettingButtonClick", "PreviewContainer")]}],
             [node("Icon", [rect((80, 80)), image("icon_settings")])]),
    ], position=(90, -90))


def car_button():
    return node("SkinBtn", [rect((CAR_BUTTON, CAR_BUTTON), "bottom_right"), image("button_orange", hits=True),
                            {"type": "Button", "on_click": [action("OnSkinBtnClick", "PreviewContainer")]}], [
        node("Icon", [rect((120, 80)), image("icon_car")]),
        node("Warning", [rect((52, 52)), image("dot", "#ff1744")], position=(62, 62), active=False),
    ], position=(CAR_BUTTON_X, ROW_Y))


def quit_pop_up():
    q = "QuitPopUp"
    return node("Quit", [rect((0, 0), "stretch"), {"type": "CanvasGroup"}, image("white", DIM, hits=True),
                         {"type": q, "quitButton": "Quit/Panel/Quit", "playOnButton": "Quit/Panel/PlayOn"}], [
        node("Panel", [rect((860, 640)), image("panel", hits=True)], [
            node("Title", [rect((760, 120))] + label("QUIT THE GAME?", 76, INK), position=(0, 200)),
            node("Body", [rect((720, 120))] + label("quit_body", 46, "#44516b"), position=(0, 60)),
            text_button("PlayOn", (-190, -170), (360, 140), "button_green", "PLAY ON",
                        action("OnPlayOnClick", q, "Quit"), label_size=48, icon="icon_play", cancel=True),
            text_button("Quit", (190, -170), (360, 140), "button_orange", "QUIT",
                        action("OnQuitClick", q, "Quit"), label_size=48, icon="icon_close"),
        ]),
    ], active=False, comment="Asked when escape (or a controller's back) is pressed on the home screen.")


def home():
    # Stretched along the bottom of the safe area, clear of the car button on both sides (so it
    # stays centred): a narrower safe area gives a narrower hint, which shrinks or wraps.
    hint_rect = {"type": "RectTransform", "size": [-2 * HINT_MARGIN, 80], "anchor_min": [0, 0], "anchor_max": [1, 0]}
    hint = node("Hint", [hint_rect] + label("HOLD AND DRAG TO AIM", 46) +
                [{"type": "TextOutline", "color": "#1d3557a0", "width": 5}], position=(0, ROW_Y))
    return node("Home", [
        rect((0, 0), "stretch"),
        {"type": "CanvasGroup"},
        {"type": "PreviewContainer", "setting": "Safe/Setting", "promote": "Safe/Promote", "skinGo": "Safe/SkinBtn",
         "skinWarning": "Safe/SkinBtn/Warning", "errorText": "Error", "hintText": "Safe/Hint",
         "quitPopUp": "Quit",
         "pointerHint": "HOLD AND DRAG TO AIM", "keyHint": "keys_home", "padHint": "pad_home"},
    ], [
        node("Safe", [rect((0, 0), "stretch"), {"type": "SafeArea"}], [
            settings_button(), hint, car_button(),
            node("Promote", [rect((210, 210), "bottom", (0.39, 0.94)), image("hint_hand")], position=(0, 420),
                 comment="The hint hand above the hint line; its pivot is the fingertip, so the position is where "
                         "it touches."),
        ]),
        node("Error", [rect((980, 400)), {"type": "Text", "text": "", "font_size": 44, "color": "#ff5252",
                                          "raycast_target": False}], active=False),
        quit_pop_up(),
    ], comment="The home screen: the sweeping hint, the car button with its buy mark, the settings button, "
               "and the quit confirmation.")


if __name__ == "__main__":
    write("Home", home())
