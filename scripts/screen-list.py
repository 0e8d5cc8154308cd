#!/usr/bin/env python3
"""Writes docs/screens.md: every menu item of the program, by menu, with its
Arabic and English captions, the screen it opens and whether that screen is
built in this checkout.

The distribution menus come from src/distribution/core/ds_system.json; the
system tools menu from the item tables of src/shell/startup/system_menu.cpp.
A screen counts as built when a class "T" + screen id is named by a screen
definition (a "Class" key of a .json file under src/) or registered in code
(Register_Form_Class). Run it after adding screens:

    scripts/screen-list.py            # rewrites docs/screens.md
    scripts/screen-list.py --check    # exits 1 when docs/screens.md is stale
"""
import glob
import json
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "docs", "screens.md")

MENU_TITLES = {
    "_TOOLS_DEF": ("أدوات النظام", "System Tools"),
    "DS_Main_Menu": ("القائمة الرئيسية للتوزيع", "Distribution main menu"),
    "ds_menu_ship": ("قائمة الشحن", "Shipping menu"),
    "DS_SC_Main_Menu": ("قائمة مراكز الخدمة", "Service centre menu"),
}


def built_classes():
    names = set()
    for path in glob.glob(os.path.join(ROOT, "src", "**", "*.json"), recursive=True):
        with open(path, encoding="utf-8") as f:
            names.update(m.upper() for m in re.findall(r'"Class":\s*"(T\w+)"', f.read()))
    for path in glob.glob(os.path.join(ROOT, "src", "**", "*.cpp"), recursive=True):
        with open(path, encoding="utf-8") as f:
            names.update(m.upper() for m in re.findall(r'Register_Form_Class\(\s*"(T\w+)"', f.read()))
    return names


def cell(text):
    return (text or "").strip().replace("|", "\\|")


def distribution_rows():
    with open(os.path.join(ROOT, "src", "distribution", "core", "ds_system.json"), encoding="utf-8") as f:
        module = json.load(f)
    for comp in module["Components"]:
        if comp.get("Class") != "O_OrvaneMenu":
            continue
        rows = []

        def walk(items, path):
            for item in items:
                if "Items" in item:
                    walk(item["Items"], path + [item.get("LCaption") or item["Id"]])
                    continue
                rows.append({
                    "path": " > ".join(path),
                    "ar": item.get("ACaption", ""),
                    "en": item.get("LCaption", ""),
                    "form": item.get("Form_id", ""),
                    "dict": item.get("Dict_Id", ""),
                    "hidden": item.get("Visible") is False,
                })

        walk(comp["Items"], [])
        yield comp["Name"], rows


def tools_rows():
    with open(os.path.join(ROOT, "src", "shell", "startup", "system_menu.cpp"), encoding="utf-8") as f:
        text = f.read()
    item = re.compile(r'\{"(_\w+)",\s*(kTools_Menu_Id|"\w+"),\s*\d+,\s*("[^"]*"|\w+\.c_str\(\)),\s*"[^"]*",\s*'
                      r'"([^"]*)",\s*"([^"]*)",\s*\w+(?:,\s*"(\w*)")?')
    captions = {}
    parents = {}
    rows = []
    for m in item.finditer(text):
        ident, father, form, ar, en, dict_id = m.groups()
        father = "_TOOLS_DEF" if father == "kTools_Menu_Id" else father.strip('"')
        form = form.strip('"') if form.startswith('"') else "(by period kind)"
        captions[ident] = en.strip() or ident
        parents[ident] = father
        rows.append((ident, father, form, ar, en, dict_id or ""))
    out = []
    groups = {father for _, father, *_ in rows}
    for ident, father, form, ar, en, dict_id in rows:
        if ident in groups:
            continue
        path, up = [], father
        while up in captions:
            path.insert(0, captions[up])
            up = parents[up]
        out.append({"path": " > ".join(path), "ar": ar, "en": en, "form": form, "dict": dict_id, "hidden": False})
    return out


def table(rows, built):
    lines = ["| menu | العنوان | caption | screen | built |", "|---|---|---|---|---|"]
    for r in rows:
        if r["form"]:
            screen = f'`{r["form"]}`'
            made = "yes" if ("T" + r["form"]).upper() in built else ""
        else:
            screen = f'dictionary `{r["dict"]}`'
            made = ""
        en = cell(r["en"]) + (" (hidden)" if r["hidden"] else "")
        lines.append(f'| {cell(r["path"])} | {cell(r["ar"])} | {en} | {screen} | {made} |')
    return lines


def render():
    built = built_classes()
    menus = [("_TOOLS_DEF", tools_rows())] + list(distribution_rows())
    made = sum(1 for _, rows in menus for r in rows if r["form"] and ("T" + r["form"]).upper() in built)
    total = sum(1 for _, rows in menus for r in rows if r["form"])
    out = [
        "# Screens by menu",
        "",
        "Every item of the program's menus, with its Arabic and English captions and the screen it opens. "
        "\"built\" says the screen exists in this version; an item without it shows nothing when chosen. "
        "Items that open a dictionary open that dictionary's own screen. "
        f"{made} of {total} screens named by the menus are built.",
        "",
        "Made by `scripts/screen-list.py` from the menu definitions; do not edit by hand.",
    ]
    for name, rows in menus:
        ar, en = MENU_TITLES.get(name, ("", ""))
        out += ["", f"## {en} ({ar})" if ar else f"## Menu `{name}`", ""] + table(rows, built)
    return "\n".join(out) + "\n"


def main():
    text = render()
    if "--check" in sys.argv[1:]:
        with open(OUT, encoding="utf-8") as f:
            sys.exit(0 if f.read() == text else 1)
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    with open(OUT, "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    main()
