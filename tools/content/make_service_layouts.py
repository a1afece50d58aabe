#!/usr/bin/env python3
"""Writes the service layouts under content/ui/: the settings pop-up (SettingPopUp.json, an
overlay of GameUI.json), the compact settings panel (SettingPanel.json), the desktop rating
dialog (RatingDialog.json, a canvas of its own), the loading scene (Loading.json) and the
developer level selector (TestLevelSelector.json).
Run from the repository root: python3 tools/content/make_service_layouts.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_reward_layouts import node, rect, image, write  # noqa: E402

DIM = "#0b1626b3"
INK = "#1d3557"


def label(value, size, color=None, align=None):
    """A text the player reads: its layout text is a translation key (node() adds the
    LocalizationController and the shrink to fit)."""
    c = {"type": "Text", "text": value, "font_size": size, "raycast_target": False}
    if color:
        c["color"] = color
    if align:
        c["alignment"] = align
    return [c]


def action(method, component, target=None):
    a = {"component": component, "method": method}
    if target:
        a["target"] = target
    return a


def text_button(name, position, size, sprite, key, on_click, label_size=60, icon=None, active=True,
                cancel=False):
    if icon:
        children = [node("Icon", [rect((80, 80)), image(icon, preserve_aspect=True)], position=(-size[0] / 2 + 62, 4)),
                    # Clear of the icon on its left and of the button's edge on its right.
                    node("Label", [rect((-140, -10), "stretch")] + label(key, label_size), position=(40, 4))]
    else:
        children = [node("Label", [rect((-40, -10), "stretch")] + label(key, label_size), position=(0, 4))]
    button = {"type": "Button", "on_click": [on_click]}
    if cancel:
        button["cancel"] = True  # escape presses it
    return node(name, [rect(size), image(sprite, hits=True), button],
                children, position=position, active=active)


# >> settings pop-up
def switch(name, y, icon_sprite, key, method):
    """A row: the switch's icon and name, then the sliding switch (track, fading fill, knob)."""
    return node(name, [rect((720, 150))], [
        node("Icon", [rect((110, 110)), image(icon_sprite, INK, preserve_aspect=True)], position=(-290, 0)),
        node("Name", [rect((280, 100))] + label(key, 54, INK, "MiddleLeft"), position=(-80, 0)),
        node("Switch", [rect((262, 124)), image("switch_track", hits=True),
                        {"type": "Button", "on_click": [action(method, "SettingPopUpController")]}], [
            node("Fill", [rect((262, 124)), image("switch_fill", "#ffffff")]),
            node("Knob", [rect((108, 108)), image("switch_knob")], position=(71, 0)),
        ], position=(215, 0)),
    ], position=(0, y))


def setting_pop_up():
    c = "SettingPopUpController"
    controller = {
        "type": c,
        "ContinueBtn": "Panel/ContinueBtn", "HomeBtn": "Panel/HomeBtn",
        "SoundImage": "Panel/Sound/Icon", "SoundCircle": "Panel/Sound/Switch/Knob",
        "SoundBg": "Panel/Sound/Switch/Fill",
        "SoundOnSprite": "sprites/icon_sound_on", "SoundOffSprite": "sprites/icon_sound_off",
        "VibrateImage": "Panel/Vibrate/Icon", "VibrateCircle": "Panel/Vibrate/Switch/Knob",
        "VibrateBg": "Panel/Vibrate/Switch/Fill",
        "VibrateOnSprite": "sprites/icon_vibrate_on", "VibrateOffSprite": "sprites/icon_vibrate_off",
        "slideDuration": 0.2, "InVisColor": "#ffffff00",
        "LanguageRow": "Panel/Language", "LanguageLabel": "Panel/Language/Choose/Label",
        "StartOverBtn": "Panel/StartOverBtn", "Confirm": "Confirm",
    }
    return node("SettingPopUp", [rect((0, 0), "stretch"), {"type": "CanvasGroup"}, controller,
                                 image("white", DIM, hits=True)], [
        node("Panel", [rect((860, 840)), image("panel", hits=True)], [
            node("Title", [rect((520, 120))] + label("SETTINGS", 80, INK), position=(-20, 310)),
            node("Close", [rect((120, 120)), image("button_blue", hits=True),
                           {"type": "Button", "cancel": True, "on_click": [action("OnCloseButtonClick", c)]}],
                 [node("Icon", [rect((64, 64)), image("icon_close")])], position=(350, 340)),
            switch("Sound", 130, "icon_sound_on", "SOUND", "OnSoundButtonClick"),
            switch("Vibrate", -40, "icon_vibrate_on", "VIBRATION", "OnVibrateButtonClick"),
            text_button("ContinueBtn", (-190, -250), (360, 140), "button_green", "CONTINUE",
                        action("OnContinueButtonClick", c), label_size=48, icon="icon_play", cancel=True),
            text_button("HomeBtn", (190, -250), (360, 140), "button_orange", "HOME",
                        action("OnHomeButtonClick", c), label_size=48, icon="icon_home"),
            language_row(-195, c),
            text_button("StartOverBtn", (0, -330), (560, 120), "button_orange", "START OVER",
                        action("OnStartOverClick", c), label_size=48),
        ]),
        start_over_confirmation(c),
    ], active=False, comment="The settings pop-up: the home variant shows the switches, the language and the start over, "
                             "the in-game variant the switches, continue and home.")


def language_row(y, c):
    """The language: its name, then a button that steps through the system's and each shipped one."""
    return node("Language", [rect((720, 130))], [
        node("Name", [rect((300, 100))] + label("LANGUAGE", 54, INK, "MiddleLeft"), position=(-210, 0)),
        node("Choose", [rect((400, 110)), image("button_blue", hits=True),
                        {"type": "Button", "on_click": [action("OnLanguageClick", c)]}], [
            # Written by the controller: the language's own name, which is not translated.
            node("Label", [rect((-30, -10), "stretch"), {"type": "Text", "text": "", "font_size": 44,
                                                         "fit": "Shrink", "raycast_target": False}],
                 position=(0, 4)),
        ], position=(160, 0)),
    ], position=(0, y))


def start_over_confirmation(c):
    return node("Confirm", [rect((0, 0), "stretch"), image("white", DIM, hits=True)], [
        node("Panel", [rect((860, 760)), image("panel", hits=True)], [
            node("Title", [rect((760, 120))] + label("START OVER?", 76, INK), position=(0, 250)),
            node("Body", [rect((740, 260))] + label("start_over_body", 44, "#44516b"), position=(0, 40)),
            text_button("Cancel", (-190, -230), (360, 140), "button_green", "CANCEL",
                        action("OnStartOverCancelClick", c), label_size=48, cancel=True),
            text_button("StartOver", (190, -230), (360, 140), "button_orange", "START OVER",
                        action("OnStartOverConfirmClick", c), label_size=44),
        ]),
    ], active=False, comment="Asked before starting over: every level, coin, car and trail goes, the settings stay.")


def setting_panel():
    """The compact panel: a settings button that folds out sound and vibration buttons."""
    s = "Setting"
    return node("SettingPanel", [rect((130, 420), "top_right", (1, 1)),
                                 {"type": s, "sound": "Sound/Icon", "vibrate": "Vibrate/Icon",
                                  "soundSpriteLst": ["sprites/icon_sound_off", "sprites/icon_sound_on"],
                                  "vibrateSpriteLst": ["sprites/icon_vibrate_off", "sprites/icon_vibrate_on"]}], [
        node(name, [rect((130, 130)), image("button_blue", hits=True),
                    {"type": "Button", "on_click": [action(method, s)]}],
             [node("Icon", [rect((80, 80)), image(icon, preserve_aspect=True)])], position=(-65, y))
        for name, method, icon, y in [("Toggle", "OnSettingButtonClick", "icon_settings", -65),
                                      ("Sound", "OnSoundBtnClick", "icon_sound_on", -205),
                                      ("Vibrate", "OnVibrateBtnClick", "icon_vibrate_on", -345)]
    ], position=(-20, -20), comment="The compact settings panel; its buttons are bound here and nowhere in code.")


# >> rating dialog
def rating_dialog():
    r = "RatingDialog"
    return node("RatingDialog", [{"type": "Canvas", "sort_order": 50},
                                 {"type": "CanvasScaler", "mode": "ScaleWithScreenSize",
                                  "reference_resolution": [1080, 1920], "screen_match": "Expand"},
                                 {"type": r}], [
        node("Dim", [rect((0, 0), "stretch"), image("white", DIM, hits=True)]),
        node("Panel", [rect((900, 1060)), image("panel", hits=True)], [
            node("Title", [rect((780, 130)), {"type": "Text", "text": "ENJOYING SKIDLANE?", "font_size": 70,
                                               "color": INK, "raycast_target": False, "fit": "Shrink"}],
                 position=(0, 400)),
            node("Body", [rect((760, 150)), {"type": "Text", "text": "Your rating helps other drivers find the game.",
                                              "font_size": 44, "color": "#44516b", "raycast_target": False,
                                              "fit": "Shrink"}], position=(0, 270)),
            node("Stars", [rect((700, 130))],
                 [node(f"Star{i}", [rect((120, 120)), image("star", "#ffc83d", preserve_aspect=True)],
                       position=(-280 + 140 * i, 0)) for i in range(5)], position=(0, 130)),
            rating_button("Rate", (0, -40), "button_green", "RATE", "OnRateClick"),
            rating_button("Feedback", (0, -210), "button_blue", "FEEDBACK", "OnFeedbackClick"),
            rating_button("Later", (-190, -380), "button_orange", "LATER", "OnLaterClick", (360, 130)),
            rating_button("No", (190, -380), "button_orange", "NO", "OnNoClick", (360, 130)),
        ]),
    ], comment="The desktop's rating request, standing in for a store's: rate, feedback, later, no.")


def rating_button(name, position, sprite, key, method, size=(740, 140)):
    return node(name, [rect(size), image(sprite, hits=True),
                       {"type": "Button", "on_click": [action(method, "RatingDialog")]}],
                [node("Label", [rect((-40, -10), "stretch"),
                                {"type": "Text", "text": key, "font_size": 60, "raycast_target": False,
                                 "fit": "Shrink"}], position=(0, 4))], position=position)


# >> loading scene
def loading():
    return node("Loading", [{"type": "Canvas", "sort_order": 0},
                            {"type": "CanvasScaler", "mode": "ScaleWithScreenSize",
                             "reference_resolution": [1080, 1920], "screen_match": "Expand"},
                            {"type": "CanvasScreenAutoFix"},
                            {"type": "PreLoading", "progressImage": "Bar/Fill"}], [
        node("Background", [rect((0, 0), "stretch"), image("white", "#2f80d1")]),
        node("Title", [rect((900, 200))] + label("SKIDLANE", 140), position=(0, 260)),
        node("Car", [rect((384, 256)), image("icon_car", preserve_aspect=True)], position=(0, 20)),
        node("Bar", [rect((760, 64)), image("bar_back")], [
            node("Fill", [rect((740, 48)), image("bar_fill", "#ffd54f", image_type="Filled",
                                                 fill_method="Horizontal", fill_amount=0)]),
        ], position=(0, -260)),
        node("Caption", [rect((760, 90))] + label("LOADING...", 52), position=(0, -360)),
    ], comment="The loading scene: the bar fills while the game scene is built.")


# >> developer level selector (removes itself when created)
def test_level_selector():
    return node("TestLevelSelector", [rect((0, 0), "stretch"),
                                      {"type": "TestLevelSelector", "father": "Levels",
                                       "buttonSingle": "Levels/Level", "rollBtn": "Roll"}], [
        node("Roll", [rect((120, 120), "top_right"), image("button_blue", hits=True)],
             [node("Icon", [rect((70, 70)), image("icon_settings")])], position=(-80, -80)),
        node("Levels", [rect((900, 1400))], [
            node("Level", [rect((160, 120)), image("button_orange", hits=True), {"type": "Button"},
                           {"type": "TestButton", "levelText": "Levels/Level/Label"}],
                 [node("Label", [rect((0, 0), "stretch"),
                                 {"type": "Text", "text": "1", "font_size": 56, "raycast_target": False}])]),
        ]),
    ], comment="A developer's level selector; it removes itself when created.")


if __name__ == "__main__":
    write("SettingPopUp", setting_pop_up())
    write("SettingPanel", setting_panel())
    write("RatingDialog", rating_dialog())
    write("Loading", loading())
    write("TestLevelSelector", test_level_selector())
