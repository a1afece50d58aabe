#!/usr/bin/env python3
"""Writes the reward screens under content/ui/: the chest room (Chest.json), the scene map
(SceneMap.json) and the surprise gift pop-up (JingXiPopUp.json, an overlay of GameUI.json).
Run from the repository root: python3 tools/content/make_reward_layouts.py
"""
import json
import os
import re

OUT = os.path.join("content", "ui")
GOLD = "#ffd54f"


# >> building blocks
def is_label(value):
    """Words (two letters in a row) make a label; numbers and "X5" are written by the code."""
    return re.search(r"[^\W\d_]{2}", value) is not None



def rect(size, anchor=None, pivot=None):
    c = {"type": "RectTransform", "size": list(size)}
    if anchor:
        c["anchor"] = anchor
    if pivot:
        c["pivot"] = list(pivot)
    return c


def image(sprite, color=None, hits=False, **more):
    c = {"type": "Image", "sprite": "sprites/" + sprite}
    if color:
        c["color"] = color
    if not hits:
        c["raycast_target"] = False
    c.update(more)
    return c


def text(value, size, color=None, align=None):
    # Every label shrinks to its box: amounts grow, translations run longer.
    c = {"type": "Text", "text": value, "font_size": size, "fit": "Shrink", "raycast_target": False}
    if color:
        c["color"] = color
    if align:
        c["alignment"] = align
    return c


def node(name, components=(), children=(), position=None, active=True, scale=None, comment=None):
    n = {"name": name}
    if comment:
        n["comment"] = comment
    if not active:
        n["active"] = False
    if position:
        n["position"] = list(position) + [0] * (3 - len(position))
    if scale is not None:
        n["scale"] = scale
    if components:
        n["components"] = list(components)
        # A label the player reads is a translation key, translated when it starts.
        labels = [c for c in components if c.get("type") == "Text" and is_label(c.get("text", ""))]
        for c in labels:
            c.setdefault("fit", "Shrink")  # translations run longer than the English
        if labels:
            n["components"].append({"type": "LocalizationController"})
    if children:
        n["children"] = list(children)
    return n


def button(name, position, size, sprite, label, action, label_size=64, icon=None):
    if icon:
        # The label fills what the icon leaves, with the same margin on its right as the icon
        # keeps on its left.
        left, right = -size[0] / 2 + 45 + 33 + 16, size[0] / 2 - 22
        children = [node("Icon", [rect((66, 66)), image(icon, preserve_aspect=True)], position=(-size[0] / 2 + 45, 4)),
                    node("Label", [rect((right - left - size[0], 0), "stretch"), text(label, label_size)],
                         position=((left + right) / 2, 4))]
    else:
        children = [node("Label", [rect((0, 0), "stretch"), text(label, label_size)], position=(0, 4))]
    return node(name, [rect(size), image(sprite, hits=True), {"type": "Button", "on_click": [action]}],
                children, position=position)


def coin_burst(name, comment, fly):
    spots = [(-60, 30), (40, 60), (70, -20), (-20, -50), (10, 10), (-80, -30)]
    # The burst swells as it sets off and sinks into the counter as it arrives.
    arrive = fly["delay"] + 1.0
    state = {"name": "Fly", "length": arrive + 0.15, "tracks": [
        {"target": "", "property": "scale", "ease": "OutQuad",
         "keys": [[0, [0.5, 0.5, 1]], [0.3, [1.15, 1.15, 1]], [arrive - 0.1, [0.9, 0.9, 1]], [arrive + 0.15, [0, 0, 1]]]}]}
    return node(name, [rect((220, 180)), {"type": "Animator", "states": [state]},
                       dict({"type": "CoinFlyIn", "burstState": "Fly"}, **fly)],
                [node(f"Coin{i}", [rect((70, 70)), image("coin", preserve_aspect=True)], position=p)
                 for i, p in enumerate(spots)],
                active=False, comment=comment)


def coin_counter(name, position):
    """The coin counter, a direct child of the layout root (its paths start at the root)."""
    return node(name, [rect((340, 110)), image("card", "#00000066"),
                       {"type": "CoinGroup", "Icon": name + "/Icon", "coinText": name + "/Amount"}],
                [node("Icon", [rect((90, 90)), image("coin", preserve_aspect=True)], position=(-115, 0)),
                 node("Amount", [rect((220, 100)), text("0", 60, align="MiddleLeft")], position=(50, 0))],
                position=position)


# >> chest room
# The chest model, in model units (scaled by wholeTransScale, 100): the lid's hinge is at the
# origin, the body hangs below it, the inside sits on the body under the shut lid. Opened, the
# lid is tipped back 120 degrees on its hinge and lifted 1.236 (its place seen from the front).
CHEST_SCALE = 100
LID_OPEN_Y = 1.236
MODEL_AT = 90        # the model's origin in the cell
AMOUNT_AT = -190     # the amount, where the buttons were
PRIZE_AT = 315       # the prize floats above the open lid


def chest_parts(hits, opened=False):
    """Shadow, light, inside, body and lid of a chest; `opened` poses the lid open."""
    lid = node("Lid", [rect((2.6, 1.1375), pivot=(0.5, 0)), image("chest_lid", hits=hits)],
               position=(0, LID_OPEN_Y) if opened else None)
    if opened:
        lid["rotation"] = [120, 0, 0]
    return [
        node("Inside", [rect((2.6, 0.73), pivot=(0.5, 0)), image("chest_inside")], position=(0, 0.08)),
        node("Body", [rect((2.6, 1.625), pivot=(0.5, 1)), image("chest_body", hits=hits)], position=(0, 0.08)),
        lid,
    ]


def chest_cell(i):
    base = f"Chests/C{i}"
    glow = node("Glow", [rect((4.4, 4.4)), image("rays", "#ffe082d0")], position=(0, 0.7), scale=0, active=False,
                comment="The light that pours out as the lid opens (the model's glow).")
    model = node("Model", [rect((2.6, 2.8))], [glow] + chest_parts(hits=True), position=(0, MODEL_AT + 60),
                 scale=CHEST_SCALE, comment="Sized in model units and scaled by wholeTransScale; the lid rests at (0, 0) on its hinge.")
    # Once the chest has opened the room hides its model and shows the prize and its amount;
    # the open chest stays, drawn with the amount (after the prize, so the prize rises out of it).
    opened = node("Opened", [rect((2.6, 2.8))], [
        node("Shadow", [rect((2.8, 0.7)), image("dot", "#00000050")], position=(0, -1.5)),
    ] + chest_parts(hits=False, opened=True) + [
        node("Burst", [rect((5, 5)), image("glow", "#fff3c4")], position=(0, 0.9), scale=0),
    ], position=(0, MODEL_AT - AMOUNT_AT), scale=CHEST_SCALE)
    burst = {"name": "Reveal", "length": 0.6, "tracks": [
        track("Opened/Burst", "scale", [[0, [0.3, 0.3, 1]], [0.12, [1.1, 1.1, 1]], [0.6, [0, 0, 1]]], "OutQuad")]}
    rise = {"name": "Reveal", "length": 0.4, "tracks": [
        track("", "position", [[0, [0, MODEL_AT + 60, 0]], [0.4, [0, PRIZE_AT, 0]]], "OutBack"),
        track("", "scale", [[0, [0.3, 0.3, 1]], [0.4, [1, 1, 1]]], "OutBack")]}
    return node(f"C{i}", [rect((320, 560))], [
        node("Icon", [rect((240, 170)), image("coin", preserve_aspect=True),
                      {"type": "Animator", "default_state": "Reveal", "replay_on_activate": True, "states": [rise]}],
             position=(0, PRIZE_AT), active=False, comment="The prize rises out of the open chest."),
        node("Amount", [rect((300, 100)), text("", 78, GOLD),
                        {"type": "TextOutline", "color": "#3b1d0a", "width": 5},
                        {"type": "Animator", "default_state": "Reveal", "replay_on_activate": True, "states": [burst]}],
             [opened], position=(0, AMOUNT_AT), active=False),
        node("Box", [rect((280, 70)), image("dot", "#00000050", hits=True),
                     {"type": "Button", "on_click": [{"component": "ChestUIScript", "method": "OnChestBgClick", "argument": i}]},
                     {"type": "BaoXiangOpen", "wholeTrans": f"{base}/Box/Model", "head": f"{base}/Box/Model/Lid",
                      "glow": f"{base}/Box/Model/Glow", "wholeTransScale": CHEST_SCALE}],
             [model], position=(0, MODEL_AT - 150)),
        button("Open", (0, AMOUNT_AT), (270, 116), "button_green", "OPEN",
               {"component": "ChestUIScript", "method": "OnOpenBtnClick", "argument": i}, 56),
        button("Key", (0, AMOUNT_AT), (270, 116), "button_orange", "OPEN",
               {"component": "ChestUIScript", "method": "OnKeyBtnClick", "argument": i}, 44, icon="icon_key"),
    ], position=(-340 + 340 * i, 0))


def track(target, prop, keys, ease=None):
    t = {"target": target, "property": prop, "keys": keys}
    if ease:
        t["ease"] = ease
    return t


TITLE_Y = 730   # 230 below the top of a 1920 high screen
HINT_Y = 612
OFF_TOP = 1400  # above the top of the tallest phone


def chest_room():
    cells = [chest_cell(i) for i in range(3)]
    # The title and hint hang from the middle like the chests and the counter, so on a taller
    # screen they keep their distance from the counter instead of sliding under it.
    open_mine = {"name": "OpenMine", "length": 0.6, "tracks": [
        track("Title", "position", [[0, [0, OFF_TOP, 0]], [0.35, [0, TITLE_Y, 0]]], "OutBack"),
        track("Hint", "position", [[0, [0, OFF_TOP, 0]], [0.45, [0, HINT_Y, 0]]], "OutBack"),
        track("Prize", "scale", [[0, [0, 0, 1]], [0.15, [0, 0, 1]], [0.5, [1, 1, 1]]], "OutBack"),
        track("Chests", "scale", [[0, [0.4, 0.4, 1]], [0.45, [1, 1, 1]]], "OutBack"),
    ], "events": [{"time": 0.6, "name": "DisableAnimator"}]}
    close_mine = {"name": "CloseMine", "length": 0.45, "tracks": [
        track("Title", "position", [[0, [0, TITLE_Y, 0]], [0.4, [0, OFF_TOP, 0]]], "InQuad"),
        track("Hint", "position", [[0, [0, HINT_Y, 0]], [0.4, [0, OFF_TOP, 0]]], "InQuad"),
        track("Prize", "scale", [[0, [1, 1, 1]], [0.3, [0, 0, 1]]], "InQuad"),
        track("Chests", "scale", [[0, [1, 1, 1]], [0.4, [0, 0, 1]]], "InQuad"),
        track("Close", "active", [[0, False]]),
    ], "events": [{"time": 0.45, "name": "CloseAnimationEvent"}]}
    prize = node("Prize", [rect((680, 420)), image("card", "#ffffff14")], [
        node("Label", [rect((600, 70)), text("TOP PRIZE", 46, "#ffffffcc")], position=(0, 150)),
        node("Show", [rect((440, 220)), image("coin", preserve_aspect=True)], position=(0, -25)),
        node("Wheel", [rect((200, 200)), image("wheel", preserve_aspect=True)], position=(150, -25),
             comment="Shown with a trail prize: the wheel at the head of the trail."),
        node("Name", [rect((600, 60)), text("NEW TRAIL", 44, GOLD)], position=(0, -170), active=False,
             comment="Names a trail prize; coins say their amount where they are won."),
    ], position=(0, 340))
    root = node("Chest", [
        rect((0, 0), "stretch"),
        {"type": "CanvasGroup"},
        {"type": "Animator", "states": [open_mine, close_mine]},
        {"type": "ChestUIScript", "chestParent": "Chests", "closeBtn": "Close", "coinSprite": "sprites/coin",
         "showSprite": "Prize/Show", "coinGetEff": "CoinBurst", "coinGroup": "CoinGroup",
         "wheelShowGo": "Prize/Wheel", "bg": "Bg", "showSpriteDefaultPos": [0, -25, 0],
         "hintText": "Hint", "prizeName": "Prize/Name", "trailName": "NEW TRAIL", "keysLeft": "chest_keys_left"},
    ], [
        node("Bg", [rect((0, 0), "stretch"), image("white", "#241a45", hits=True)], [
            node("Glow", [rect((1300, 1300)), image("rays", "#ffe08240"),
                          {"type": "SunRotateUtils", "playOnAwake": True, "oneRevolutionSpend": 14}], position=(0, 340)),
        ], comment="Takes every tap that misses a control, so nothing reaches the road behind."),
        node("Title", [rect((1000, 150)), text("LUCKY CHESTS", 108, GOLD)], position=(0, TITLE_Y)),
        node("Hint", [rect((1000, 80)), text("Open one chest for free!", 52, "#ffffffd9")], position=(0, HINT_Y)),
        prize,
        node("Chests", [rect((1040, 600))], cells, position=(0, -290)),
        coin_counter("CoinGroup", (340, 880)),
        coin_burst("CoinBurst", "The coin fly-in: starts at the centre and flies to the coin counter.",
                   {"target": "CoinGroup", "offsetX": 60, "delay": 0.1, "resetAtFly": "_HideCompleteReset"}),
        node("Close", [rect((480, 150)), image("button_blue", hits=True),
                       {"type": "Button", "cancel": True,
                        "on_click": [{"component": "ChestUIScript", "method": "OnCloseBtnClick"}]}],
             [node("Label", [rect((0, 0), "stretch"), text("CLOSE", 68)], position=(0, 4))],
             position=(0, -730), active=False, scale=0),
    ], comment="The chest room: three chests, the first opens for free, the rest by their extra keys.")
    return root


# >> scene map
SCENES = 10
SINGLE_DIS = -300


def scene_entry(i):
    base = f"Map/S{i}"
    return node(f"S{i}", [
        rect((1400, 250)), image("card", "#2f4a7a"),
        {"type": "SceneSingle", "CompleteImageLst": [f"{base}/Done", f"{base}/Star"], "name": f"{base}/Name"},
    ], [
        node("Done", [rect((1400, 250)), image("card_done")], active=False),
        node("Number", [rect((180, 180)), image("dot", "#ffffff26")],
             [node("Label", [rect((128, 110)), text(str(i + 1), 96)], position=(0, 4),
                   comment="Inside the circle's inscribed square, so two digits shrink to stay round.")],
             position=(-575, 0)),
        node("Picture", [rect((170, 170)), image(f"scene_{i}", preserve_aspect=True)], position=(-385, 0),
             comment="The scene's own look: its badge, also shown on the level strip."),
        node("Name", [rect((800, 200)), text(f"scene_{i + 1}", 96, "#ffffff59"),
                      {"type": "LocalizationController"}], position=(110, 0)),
        node("Star", [rect((170, 170)), image("star", preserve_aspect=True)], position=(575, 0), active=False),
    ], position=(-240, SINGLE_DIS * i))


def scene_map():
    entries = [scene_entry(i) for i in range(SCENES)]
    frame = node("Frame", [rect((1500, 330)), image("frame", GOLD)], position=(-240, 0),
                 comment="The scene frame; the map moves it from the finished scene to the next.")
    return node("SceneMap", [
        rect((0, 0), "stretch"),
        {"type": "CanvasGroup"},
        image("white", "#16223d", hits=True),
        {"type": "SceneMap", "sceneSingles": [f"Map/S{i}" for i in range(SCENES)], "SceneBorder": "Map/Frame"},
    ], [
        # From the middle, as the map: on a phone with a notch the top edge lies under it.
        node("Title", [rect((1000, 130)), text("SCENE CLEAR!", 96, GOLD)], position=(0, 850)),
        node("Map", [rect((10, 10))], entries + [frame], position=(120, 690), scale=0.5,
             comment="Entries every 300 units downwards, drawn at half size so all ten fit."),
        node("Next", [rect((560, 170)), image("button_green", hits=True),
                      {"type": "Button", "on_click": [{"component": "SceneMap", "method": "OnNextBtnClick"}]}],
             [node("Label", [rect((0, 0), "stretch"), text("NEXT", 84)], position=(0, 4))],
             position=(0, -845)),
    ], comment="The scene map after a boss level: the scene just finished completes and the frame moves on.")


# >> surprise gift: an overlay over every screen, not a screen
def gift_pop_up():
    closed = {"name": "Closed", "length": 0.05, "tracks": [
        {"target": "", "property": "euler", "keys": [[0, [0, 0, 0]]]},
        {"target": "", "property": "scale", "keys": [[0, [1, 1, 1]]]},
        {"target": "Lid", "property": "position", "keys": [[0, [0, 225, 0]]]},
        {"target": "Lid", "property": "euler", "keys": [[0, [0, 0, 0]]]},
        {"target": "Lid", "property": "scale", "keys": [[0, [1, 1, 1]]]}]}
    wobble = [[0, [0, 0, 0]], [0.1, [0, 0, 7]], [0.2, [0, 0, -7]], [0.3, [0, 0, 9]], [0.4, [0, 0, -9]],
              [0.5, [0, 0, 11]], [0.6, [0, 0, -11]], [0.7, [0, 0, 13]], [0.8, [0, 0, -13]], [0.9, [0, 0, 0]]]
    opened = {"name": "Open", "length": 1.6, "tracks": [
        {"target": "", "property": "euler", "ease": "InOutQuad", "keys": wobble},
        {"target": "", "property": "scale", "ease": "OutQuad",
         "keys": [[0, [1, 1, 1]], [0.9, [1, 1, 1]], [1.05, [1.12, 0.88, 1]], [1.2, [0.96, 1.06, 1]], [1.6, [1.18, 1.18, 1]]]},
        # The lid pops off to the right and tips away, staying below the title.
        {"target": "Lid", "property": "position", "ease": "OutQuad",
         "keys": [[0, [0, 225, 0]], [1.05, [0, 225, 0]], [1.3, [120, 340, 0]], [1.6, [300, 290, 0]]]},
        {"target": "Lid", "property": "scale", "ease": "OutQuad",
         "keys": [[0, [1, 1, 1]], [1.05, [1, 1, 1]], [1.6, [0.8, 0.8, 1]]]},
        {"target": "Lid", "property": "euler", "ease": "OutQuad", "keys": [[0, [0, 0, 0]], [1.05, [0, 0, 0]], [1.6, [0, 0, -38]]]}]}

    return node("JingXiPopUp", [
        rect((0, 0), "stretch"),
        {"type": "CanvasGroup", "interactable": False},
        image("white", "#0a0f1ff0", hits=True),
        {"type": "JingXiPopUp", "prizeGroup": "Prize", "baoXiang": "Gift", "carEff": "Prize/CarEff",
         "coinEff": "CoinEff", "coinPos": "CoinPos", "skinRoate": "Showcase/Turntable",
         "btnGroup": "Buttons", "skinHead": "Prize/Head", "addCoinText": "Prize/Amount",
         "coinIcon": "Prize/CoinIcon", "fades": "Flash"},
    ], [
        node("Rays", [rect((1100, 1100)), image("rays", "#fff4c299"),
                      {"type": "SunRotateUtils", "playOnAwake": True, "oneRevolutionSpend": 10}], position=(0, 160)),
        # From the middle, as the gift and the counter: a taller screen keeps them apart.
        node("Title", [rect((1000, 150)), text("SURPRISE GIFT!", 104, GOLD)], position=(0, 700)),
        node("Gift", [rect((500, 640)),
                      {"type": "Animator", "states": [closed, opened],
                       "bool_states": [{"parameter": "isOpened", "true": "Open", "false": "Closed"}]},
                      {"type": "SupriseGift", "giftAnimator": "Gift"}], [
            node("Box", [rect((420, 341)), image("gift_box")], position=(0, -80)),
            node("Lid", [rect((470, 287)), image("gift_lid")], position=(0, 225)),
        ], position=(0, 100)),
        node("Prize", [rect((900, 700))], [
            node("CarEff", [rect((900, 700))], [
                node("Glow", [rect((1000, 1000)), image("rays", "#ffe082cc"),
                              {"type": "SunRotateUtils", "playOnAwake": True, "oneRevolutionSpend": 6}]),
                node("Car", [rect((640, 427)), image("cars/Skin_1", preserve_aspect=True),
                             {"type": "SkinIconImage", "holder": "Showcase/Turntable"}],
                     comment="The won car's own picture, drawn from its model on the turntable."),
            ], active=False),
            node("Head", [rect((900, 140)), text("NEW CAR!", 110, "#ffffff")], position=(0, 360), active=False),
            node("CoinIcon", [rect((220, 220)), image("coin", preserve_aspect=True)], position=(-170, 0), active=False),
            node("Amount", [rect((420, 220)), text("+150", 150, GOLD, "MiddleLeft")], position=(170, 0), active=False),
        ], position=(0, 140), active=False),
        node("Showcase", position=(0, -5000), comment="The won car's model turns here, out of the road camera's sight.",
             children=[node("Turntable")]),
        coin_burst("CoinEff", "The coin fly-in: starts at the centre and flies to the coin counter.",
                   {"target": "CoinPos", "offsetX": 80, "delay": 0.1, "resetAtFly": "_HideReset"}),
        coin_counter("CoinPos", (340, 855)),
        node("Buttons", [rect((700, 420)), {"type": "CanvasGroup"},
                         {"type": "BreathVideoButtonUtils", "playOnAwake": True, "awakePlayDelayTime": 0.3,
                          "noThanksDelayTime": 1.5, "showType": "_Breathe"}], [
            node("Get", [rect((600, 200)), image("button_green", hits=True),
                         {"type": "Button", "on_click": [{"component": "JingXiPopUp", "method": "OnGetBtnClick"}]}],
                 [node("Label", [rect((0, 0), "stretch"), text("OPEN IT!", 88)], position=(0, 5))], position=(0, 60)),
            node("NoThanks", [rect((460, 110)), image("white", "#ffffff00", hits=True),
                              {"type": "Button", "cancel": True,
                               "on_click": [{"component": "JingXiPopUp", "method": "OnNoThanksBtnClick"}]}],
                 [node("Label", [rect((0, 0), "stretch"), text("No, thanks", 58, "#ffffffb3")])], position=(0, -130)),
        ], position=(0, -600)),
        node("Flash", [rect((1900, 1900)), image("glow", "#fff6d5"), {"type": "FadesColor", "duration": 1}],
             position=(0, 140), active=False,
             comment="A warm glow from the gift outwards that fades in and out; the screen's edges stay unlit."),
    ], active=False, comment="The surprise gift, offered every few levels after a win; an overlay, not a screen.")


# >> output: one line per component (an animator's states one per line), children nested
def component_text(c, pad):
    if c.get("type") == "Animator":
        head = {k: v for k, v in c.items() if k != "states"}
        states = (",\n" + pad + "  ").join(json.dumps(state) for state in c["states"])
        return json.dumps(head)[:-1] + ', "states": [\n' + pad + "  " + states + "]}"
    return json.dumps(c)


def node_text(n, pad=""):
    head = {k: v for k, v in n.items() if k not in ("components", "children")}
    parts = [json.dumps(head)[1:-1]]
    inner = pad + "  "
    if "components" in n:
        parts.append('"components": [\n' + inner + (",\n" + inner).join(
            component_text(c, inner) for c in n["components"]) + "]")
    if "children" in n:
        parts.append('"children": [\n' + (",\n").join(
            node_text(child, inner) for child in n["children"]) + "]")
    return pad + "{" + (",\n" + inner).join(parts) + "}"


def write(name, root):
    path = os.path.join(OUT, name + ".json")
    with open(path, "w") as f:
        f.write(node_text(root) + "\n")
    json.load(open(path))
    print(path)


if __name__ == "__main__":
    write("Chest", chest_room())
    write("SceneMap", scene_map())
    write("JingXiPopUp", gift_pop_up())
