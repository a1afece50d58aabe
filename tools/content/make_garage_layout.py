#!/usr/bin/env python3
"""Writes the garage: its screen layout (content/ui/Garage.json) and its 3D showcase
(content/Scene/Garage.json: the showcase camera, its flight marker and the car holder).

Car cells show the icons drawn from the car models by tools/caricons
(content/sprites/cars/Skin_N.png); trail cells the trail icons of tools/spritegen.
Run from the repository root: python3 tools/content/make_garage_layout.py
"""
import json
import math
import os

from make_reward_layouts import image, node, rect, text

GOLD = "#ffd54f"
PANEL = "#17233a"

# Car cells by page: purchasable, progress, scene and surprise cars; resource numbers as in the
# car catalogue.
CAR_PAGES = [
    [(i, f"Skin_{i + 1}") for i in range(9)],
    [(100 + i, f"Skin_{19 + i}") for i in range(9)],
    [(200 + i, f"Skin_{10 + i}") for i in range(9)],
    [(300 + i, f"Skin_{28 + i}") for i in range(9)],
]
TRAIL_PAGES = [[(i, f"trail_{i + 1}") for i in range(9)]]

PANEL_HEIGHT = 1150
CELL = 236
STEP_X, STEP_Y = 300, 256


def localized(value, size, color=None, align=None):
    return [text(value, size, color, align), {"type": "LocalizationController"}]


def cell(path, kind, item_id, picture, controller):
    icon_size = (206, 150) if kind == "_Skin" else (210, 105)
    sprite = f"cars/{picture}" if kind == "_Skin" else picture
    member = {"type": "SingleMember", "singleType": kind, "id": item_id, "icon": f"{path}/Icon",
              "select": f"{path}/Select", "btn": path, "controller": controller, "bg": path,
              "bgSpriteLst": ["sprites/cell_locked", "sprites/cell_owned"], "lockMark": f"{path}/Lock"}
    return node(path.rsplit("/", 1)[1],
                [rect((CELL, CELL)), image("cell_owned", hits=True),
                 {"type": "Button", "on_click": [{"target": path, "component": "SingleMember", "method": "OnBtnClick"}]},
                 member],
                [node("Icon", [rect(icon_size), image(sprite, preserve_aspect=True)], position=(0, 6)),
                 node("Lock", [rect((58, 68)), image("icon_lock", preserve_aspect=True)], position=(78, -78)),
                 node("Select", [rect((CELL + 22, CELL + 22)), image("cell_select")], active=False)])


def item_list(name, kind, pages, base, with_buy):
    path = f"{base}/{name}"
    page_nodes = []
    for p, items in enumerate(pages):
        page_path = f"{path}/View/Pages/Page{p}"
        cells = []
        for i, (item_id, picture) in enumerate(items):
            c = cell(f"{page_path}/Cell_{item_id}", kind, item_id, picture, path)
            c["position"] = [STEP_X * (i % 3 - 1), -STEP_Y * (i // 3 - 1), 0]
            cells.append(c)
        page_nodes.append(node(f"Page{p}", [rect((1080, 780))], cells))
    view = node("View", [rect((1080, 790)),
                         {"type": "PageScrollView", "content": f"{path}/View/Pages", "page_width": 1080,
                          "on_page_change_begin": [{"target": path, "component": "ScrollController",
                                                    "method": "OnPageChangeBegin"}],
                          "on_page_change": [{"target": path, "component": "ScrollController",
                                              "method": "OnPageChange"}]}],
                [node("Pages", [rect((1080, 790))], page_nodes)], position=(0, 30))
    children = [view]
    controller = {"type": "ScrollController", "pageLst": [f"{path}/View/Pages/Page{p}" for p in range(len(pages))],
                  "snap": f"{path}/View", "singleType": kind}
    if len(pages) > 1:
        marks = []
        for p in range(len(pages)):
            marks.append(node(f"Mark{p}", [rect((30, 30)), image("dot", "#ffffff55")],
                              [node("Lit", [rect((30, 30)), image("dot", GOLD)])],
                              position=(50 * (p - (len(pages) - 1) / 2), 0)))
        children.append(node("Tail", [rect((400, 40))], marks, position=(0, -380)))
        controller["tailGroup"] = f"{path}/Tail"
        controller["tailLst"] = [f"{path}/Tail/Mark{p}/Lit" for p in range(len(pages))]
    if with_buy:
        children.append(buy_panel(f"{path}/Buy"))
    else:
        children.append(node("Hint", [rect((900, 90))] + localized("garage_trail_hint", 40, "#b8c6e8"),
                             position=(0, -470)))
    return node(name, [rect((1080, PANEL_HEIGHT)), {"type": "CanvasGroup"}, controller], children,
                position=(0, 0))


def buy_panel(path):
    # Greyed while the coins do not reach the price: the button cannot be pressed then.
    button = node("Random", [rect((560, 150)), image("button_green", hits=True),
                             {"type": "Button", "disabled_tint": "#8c8c8cd9",
                              "on_click": [{"component": "SkinPage", "method": "OnBuyCarBtnClick"}]}],
                  [node("Label", [rect((520, 60))] + localized("garage_random", 46), position=(0, 30)),
                   node("Coin", [rect((54, 54)), image("coin", preserve_aspect=True)], position=(-70, -30)),
                   node("Price", [rect((260, 60)), text("1200", 50, GOLD, "MiddleLeft")], position=(90, -30)),
                   node("Warning", [rect((64, 64)), image("dot", "#ff3b30")],
                        [node("Mark", [rect((64, 64)), text("!", 46)])], position=(262, 62), active=False)])
    return node("Buy", [rect((600, 160)),
                        {"type": "SkinCommonController", "consumeBtn": f"{path}/Random",
                         "unLockText": f"{path}/Random/Price"}],
                [button], position=(0, -480))


def tab(name, label, count, on, action, x):
    path = f"Panel/Tabs/{name}"
    return node(name, [rect((470, 128)), image("tab_off", hits=True),
                       {"type": "Toggle", "is_on": on, "graphic": f"{path}/On", "group": "Panel/Tabs",
                        "on_value_changed": [{"component": "SkinPage", "method": action}]}],
                [node("On", [rect((470, 128)), image("tab_on")], active=on),
                 node("Label", [rect((280, 64))] + localized(label, 46, align="MiddleRight"), position=(-60, 4)),
                 node("Count", [rect((150, 64)), text(count, 36, "#e8f0ff", "MiddleLeft")], position=(160, 2))],
                position=(x, 0))


def garage():
    base = "Panel"
    panel = node("Panel", [rect((1080, PANEL_HEIGHT), "bottom", (0.5, 0)), image("white", PANEL + "f2", hits=True)], [
        node("Tabs", [rect((980, 128)), {"type": "ToggleGroup"}],
             [tab("CarsTab", "garage_cars", "(1/36)", True, "OnSkinBtnClick", -245),
              tab("TrailsTab", "garage_trails", "(1/9)", False, "OnTrailBtnClick", 245)], position=(0, 490)),
        item_list("SkinList", "_Skin", CAR_PAGES, base, True),
        item_list("TrailList", "_Trail", TRAIL_PAGES, base, False),
    ])
    header = node("Header", [rect((1080, 240), "top", (0.5, 1)), image("white", PANEL, hits=True)], [
        node("Back", [rect((150, 130)), image("button_blue", hits=True),
                      {"type": "Button", "cancel": True,
                       "on_click": [{"component": "SkinPage", "method": "OnBackBtnClick"}]}],
             [node("Icon", [rect((84, 84)), image("icon_back", preserve_aspect=True)])], position=(-430, -10)),
        node("Title", [rect((460, 110))] + localized("garage_title", 76), position=(-70, -10)),
        node("CoinGroup", [rect((330, 110)), image("pill"),
                           {"type": "CoinGroup", "Icon": "Header/CoinGroup/Icon", "coinText": "Header/CoinGroup/Amount"}],
             [node("Icon", [rect((84, 84)), image("coin", preserve_aspect=True)], position=(-112, 0)),
              node("Amount", [rect((200, 90)), text("0", 54, align="MiddleLeft")], position=(46, 0))],
             position=(345, -10)),
        node("CoinGetEff", [rect((120, 120)), image("coin", preserve_aspect=True)], active=False),
    ], position=(0, 0))
    meter = node("Meter", [rect((760, 120), "top", (0.5, 1)),
                           {"type": "ProgressBarUtils", "percentOrShowMax": True, "fillImage": "Meter/Bar/Fill",
                            "fillText": "Meter/Percent"}], [
        node("Label", [rect((300, 56))] + localized("garage_next_car", 38, "#ffffff", "MiddleLeft"),
             position=(-220, 30)),
        node("Bar", [rect((500, 40)), image("bar_back", "#1d2433cc")],
             [node("Fill", [rect((500, 40)), image("bar_fill", GOLD, image_type="Filled",
                                                   fill_method="Horizontal", fill_amount=0.0)])],
             position=(-120, -22)),
        node("Percent", [rect((200, 60)), text("0%", 46, GOLD)], position=(250, -22)),
    ], position=(0, -250))
    page = {"type": "SkinPage", "skinScroller": f"{base}/SkinList", "trailScroller": f"{base}/TrailList",
            "mainToggles": ["Panel/Tabs/CarsTab", "Panel/Tabs/TrailsTab"], "skinProgress": "Meter",
            "coinGetEff": "Header/CoinGetEff", "coinGroup": "Header/CoinGroup",
            "skinProg": "Panel/Tabs/CarsTab/Count", "trailProg": "Panel/Tabs/TrailsTab/Count",
            "skinWarning": f"{base}/SkinList/Buy/Random/Warning", "showcase": "Scene/Garage"}
    root = node("Garage", [rect((0, 0), "stretch"), {"type": "CanvasGroup"}, page], [meter, panel, header],
                comment="The garage: the showcase (Scene/Garage) shows through above the panel.")
    return root


def showcase():
    """The showcase camera flies on along the car's heading, so the car seems to drive through
    the clouds while its wheels lay the equipped trail. The camera looks down on the car: the car
    stands upright in the scene (its stage undoes the camera's pitch) and the eye sits above it,
    so the roof and the bonnet show, never the floor."""
    look_down = 20.0  # degrees: the eye above the car's floor, seen from the car
    above_middle = 10.0  # degrees: the car above the middle of the view, clear of the panel
    pitch = look_down + above_middle
    distance = 25.0  # from the eye to the car at rest
    yaw = 215.0  # the car's turn in front of the camera: it shows its nose and its sunlit left side
    p = math.radians(pitch)

    def local(w):
        """The camera-local offset of a scene-space offset: undoes the camera's pitch."""
        return (w[0], w[1] * math.cos(p) + w[2] * math.sin(p), -w[1] * math.sin(p) + w[2] * math.cos(p))

    heading = (math.sin(math.radians(yaw)), 0.0, math.cos(math.radians(yaw)))
    speed = 2.2  # scene units per 0.15 s loop
    step = [round(c * speed, 4) for c in local(heading)]
    # The stage is level in the scene; the car rests 2 ahead of it and sways on to 4.
    d = math.radians(look_down)
    stage = [round(c, 4) for c in local((0.0, -distance * math.sin(d), distance * math.cos(d) - 2))]
    return {"name": "GarageShowcase", "comment": "Far from every level; the garage flies its camera from here.",
            "children": [
                {"name": "SkinCamera", "position": [5000, 0, -5000], "rotation": [pitch, 0, 0], "active": False,
                 "components": [{"type": "Camera", "field_of_view": 50, "near": 0.3, "far": 400}],
                 "children": [
                     {"name": "Step", "position": step, "comment": "Where the camera is 0.15 s on."},
                     {"name": "Stage", "position": stage, "rotation": [-pitch, 0, 0], "children": [
                         {"name": "SkinParent", "position": [0, 0, 2], "rotation": [0, yaw, 0],
                          "comment": "Holds the car on show; it sways between z 2 and 4."}]}]}]}


def write(path, tree):
    with open(path, "w") as out:
        json.dump(tree, out, indent=1)
        out.write("\n")


def main():
    write(os.path.join("content", "ui", "Garage.json"), garage())
    write(os.path.join("content", "Scene", "Garage.json"), showcase())
    print("wrote content/ui/Garage.json and content/Scene/Garage.json")


if __name__ == "__main__":
    main()
