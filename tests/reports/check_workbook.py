"""Reads a written table workbook back with openpyxl and checks it against the study.

usage: check_workbook.py WORKBOOK STUDY_JSON EXPECTED_JSON

STUDY_JSON is the study's exchange file; EXPECTED_JSON holds what the program prints
(the full table's headings and cells, the fields' display formats). Every fault found
is printed on a line of its own; the exit status is the number of faults (at most 100).
"""

import json
import re
import sys

import openpyxl

faults = []


def fault(text):
    faults.append(text)


def near(a, b, tolerance=0.005):
    return a is not None and b is not None and abs(a - b) <= tolerance


def picture(pictures, table, field):
    return pictures[table].get(field, "").rstrip(" ") or "General"


def first_by(records, key, value):
    for r in records:
        if r.get(key) == value:
            return r
    return None


def cells_of_formula(sheet, formula):
    """The cells a =SUM(...) formula adds, or None when it is no plain SUM."""
    match = re.fullmatch(r"=SUM\(([A-Z0-9:,]+)\)", formula)
    if not match:
        return None
    cells = []
    for part in match.group(1).split(","):
        if ":" in part:
            for row in sheet[part]:
                cells.extend(row)
        else:
            cells.append(sheet[part])
    return cells


def check_sum(values, formulas, coordinate, expected, what):
    """A SUM formula whose stored result is the expected total and adds up its cells."""
    formula = formulas[coordinate].value
    result = values[coordinate].value
    if not isinstance(formula, str) or not formula.startswith("=SUM("):
        fault(f"{what}: {coordinate} is {formula!r}, not a SUM formula")
        return
    if not near(result, expected):
        fault(f"{what}: {coordinate} stores {result!r}, the study's total is {expected!r}")
    cells = cells_of_formula(values, formula)
    if cells is None:
        fault(f"{what}: {coordinate} holds {formula!r}")
        return
    added = sum(c.value for c in cells if isinstance(c.value, (int, float)))
    if not near(added, result, 0.011):
        fault(f"{what}: {formula} adds up to {added}, its stored result is {result}")


def lookup_texts(study, space):
    floor = first_by(study["floors"], "IDFloor", space["IDfloor"])
    kind = first_by(study["kinds"], "IDXoros", space["IDXoros"])
    owner = first_by(study["owners"], "ID", space["IDowner"]) if space["IDowner"] is not None else None
    return {
        "Name1Floor": floor["Name1"] if floor else "",
        "NameXoros": kind["Name"] if kind else "",
        "NameOwner": owner["Name"] if owner else "",
    }


def check_table(values, formulas, study, expected):
    sheet = values
    pictures = expected["pictures"]
    general = study["general"][0] if study["general"] else {}
    labels = expected["generalLabels"]
    for i, (label, field) in enumerate(zip(labels, ["Name1", "Name2", "Name3", "Name4"])):
        row = [c.value for c in sheet[2 + i]]
        if label not in row:
            fault(f"Πίνακας: the label {label!r} is not in row {2 + i}")
        elif (row[row.index(label) + 1] or "") != (general.get(field) or ""):
            fault(f"Πίνακας: {label!r} reads {row[row.index(label) + 1]!r}, not {general.get(field)!r}")
    if sheet.freeze_panes != "A11":
        fault(f"Πίνακας: the panes freeze at {sheet.freeze_panes}, not under the headings (A11)")
    setup = sheet.page_setup
    if str(setup.paperSize) != "8" or setup.orientation != "landscape":
        fault(f"Πίνακας: paper {setup.paperSize} {setup.orientation}, not A3 landscape")
    # One page wide is the attribute's default, which the file may leave out.
    if str(setup.fitToWidth) not in ("1", "None") or str(setup.fitToHeight) != "0" \
            or not sheet.sheet_properties.pageSetUpPr.fitToPage:
        fault("Πίνακας: not fitted to one page wide")
    if sheet.print_title_rows.replace("$", "") != "7:10":
        fault(f"Πίνακας: the rows repeated on every page are {sheet.print_title_rows}, not 7:10")

    cells = expected["cells"]
    first_col = {}
    last_col = {}
    for index, cell in enumerate(cells, start=1):
        first_col.setdefault(cell["column"], index)
        last_col[cell["column"]] = index

    def merged_over(row, col):
        for rng in sheet.merged_cells.ranges:
            if rng.min_row <= row <= rng.max_row and rng.min_col <= col <= rng.max_col:
                return rng
        return None

    # Each heading stands in the heading rows over exactly its columns' cells.
    for heading in expected["headings"]:
        first, last = first_col[heading["first"]], last_col[heading["last"]]
        found = False
        for row in range(7, 10):
            if sheet.cell(row, first).value == heading["text"]:
                rng = merged_over(row, first)
                span = (rng.min_col, rng.max_col) if rng else (first, first)
                found = span == (first, last)
        if not found:
            fault(f"Πίνακας: the heading {heading['text']!r} does not stand over columns {first}-{last}")
    for number in range(1, expected["columnCount"] + 1):
        if sheet.cell(10, first_col[number]).value != f"({number})":
            fault(f"Πίνακας: column number ({number}) missing")

    spaces = study["spaces"]
    serial = 0
    block_start = None
    grand = None
    for i, space in enumerate(spaces):
        r = 11 + i
        total = space["IDXoros"] >= 990
        texts = lookup_texts(study, space)
        serial_cell = sheet.cell(r, 1).value
        if total:
            if serial_cell is not None:
                fault(f"Πίνακας: the total row {r} has a serial number")
        else:
            serial += 1
            if serial_cell != serial:
                fault(f"Πίνακας: row {r} has the serial number {serial_cell!r}, not {serial}")
        for index, cell in enumerate(cells[1:], start=2):
            field = cell["field"]
            coordinate = sheet.cell(r, index).coordinate
            got = sheet.cell(r, index).value
            if field in texts:
                if (got or "") != texts[field]:
                    fault(f"Πίνακας: {coordinate} {field} reads {got!r}, not {texts[field]!r}")
                continue
            want = space[field]
            if isinstance(formulas[coordinate].value, str) and formulas[coordinate].value.startswith("="):
                if not total:
                    fault(f"Πίνακας: the space row {r} holds a formula in {coordinate}")
                check_sum(values, formulas, coordinate, want, f"Πίνακας {field}")
                continue
            if isinstance(want, str):
                if (got or "") != want:
                    fault(f"Πίνακας: {coordinate} {field} reads {got!r}, not {want!r}")
            elif want is None:
                if got is not None:
                    fault(f"Πίνακας: {coordinate} {field} should be empty, holds {got!r}")
            # The library writes 16 significant digits: the last bit of a double may differ.
            elif not isinstance(got, (int, float)) or abs(got - want) > 1e-13 * max(1.0, abs(want)):
                fault(f"Πίνακας: {coordinate} {field} holds {got!r}, not the number {want!r}")
            if want is not None and not isinstance(want, str):
                fmt = sheet.cell(r, index).number_format
                if fmt != picture(pictures, "spaces", field):
                    fault(f"Πίνακας: {coordinate} {field} is shown as {fmt!r}")
        if space["IDfloor"] == 110 and space["IDXoros"] == 991:
            grand = (r, space)
    if grand is None:
        fault("Πίνακας: the study has no grand total row")
        return
    # The per-mille columns of the spaces add up to their totals; a study without spaces
    # has the totals alone, as numbers.
    summed = [s for s in spaces if s["IDXoros"] < 990 and -100 <= s["IDfloor"] <= 100]
    for field in ["DravinOikopedo", "PosostoDapanes1", "PosostoDapanes2"]:
        if not summed:
            column = next(i for i, c in enumerate(cells, start=1) if c["field"] == field)
            if formulas.cell(grand[0], column).value != grand[1][field]:
                fault(f"Πίνακας: the grand total of {field} without spaces is not {grand[1][field]}")
            continue
        column = next(i for i, c in enumerate(cells, start=1) if c["field"] == field)
        added = sum(
            sheet.cell(11 + i, column).value or 0
            for i, s in enumerate(spaces)
            if s["IDXoros"] < 990 and -100 <= s["IDfloor"] <= 100
        )
        if not near(added, grand[1][field]):
            fault(f"Πίνακας: the spaces' {field} add up to {added}, the total is {grand[1][field]}")
        if not isinstance(formulas.cell(grand[0], column).value, str):
            fault(f"Πίνακας: the grand total of {field} is no formula")
    notes = (general.get("Notes1") or "").replace("\r", "").split("\n")
    texts = [c.value for row in sheet.iter_rows(min_row=11 + len(spaces)) for c in row if c.value]
    for line in filter(None, notes):
        if line not in texts:
            fault(f"Πίνακας: the note {line!r} is not under the table")


def check_owners(values, formulas, study, expected):
    sheet = values
    head = [c.value for c in sheet[1]]
    titles = ["Ονομ/πώνυμο", "Αριθμός ID", "Α.Φ.Μ.", "Δ.Ο.Υ.", "Διεύθυνση", "Τηλέφωνο-1",
              "Τηλέφωνο-2", "Χώροι", "ο/οο Οικοπ.", "ο/οο Κοιν.", "ο/οο Ανελκ."]
    if head[: len(titles)] != titles:
        fault(f"Ιδιοκτήτες: headings {head}")
    owners = study["owners"]
    spaces = [s for s in study["spaces"] if s["IDXoros"] < 990]
    first_owner = {}
    for o in owners:
        if o["ID"] is not None:
            first_owner.setdefault(o["ID"], o)
    shares = ["DravinOikopedo", "PosostoDapanes1", "PosostoDapanes2"]

    def expect_holding(r, held, what):
        listed = (sheet.cell(r, 8).value or "").split("\n") if held else []
        if len(listed) != len(held) or (held and sheet.cell(r, 8).value.count("\n") != len(held) - 1):
            fault(f"Ιδιοκτήτες: {what} lists {len(listed)} spaces, holds {len(held)}")
        for s, line in zip(held, listed):
            kind = first_by(study["kinds"], "IDXoros", s["IDXoros"])
            if kind and not line.endswith(kind["Name"]):
                fault(f"Ιδιοκτήτες: {what} lists {line!r} for a {kind['Name']!r}")
        for k, field in enumerate(shares):
            want = round(sum(s[field] or 0 for s in held), 2)
            got = sheet.cell(r, 9 + k).value
            if not near(got, want):
                fault(f"Ιδιοκτήτες: {what} holds {got!r} of {field}, the spaces {want}")

    for n, owner in enumerate(owners):
        r = 2 + n
        for col, field in enumerate(["Name", "ID", "AFM", "DOY", "Address", "Tel1", "Tel2"], start=1):
            got = sheet.cell(r, col).value
            want = owner[field] if owner[field] != "" else None
            if got != want:
                fault(f"Ιδιοκτήτες: row {r} {field} reads {got!r}, not {want!r}")
        held = [s for s in spaces if s["IDowner"] is not None and first_owner.get(s["IDowner"]) is owner]
        expect_holding(r, held, owner["Name"])
    r = 2 + len(owners)
    unowned = [s for s in spaces if s["IDowner"] is None or s["IDowner"] not in first_owner]
    if unowned:
        r += 1
        if sheet.cell(r, 1).value != "Χώροι χωρίς ιδιοκτήτη":
            fault(f"Ιδιοκτήτες: row {r} is not the spaces without an owner")
        expect_holding(r, unowned, "the spaces without an owner")
        r += 1
    r += 1
    if sheet.cell(r, 1).value != "Σύνολο":
        fault(f"Ιδιοκτήτες: row {r} is not the total row")
    for k, field in enumerate(shares):
        want = round(sum(s[field] or 0 for s in spaces), 2)
        if not owners and not unowned:
            if formulas.cell(r, 9 + k).value != want:
                fault(f"Ιδιοκτήτες: the total of {field} without owners or spaces is not {want}")
            continue
        check_sum(values, formulas, sheet.cell(r, 9 + k).coordinate, want, f"Ιδιοκτήτες {field}")


def check_parameters(values, study, expected):
    sheet = values
    rows = [[c.value for c in row] for row in sheet.iter_rows()]
    parts = [
        ("Παράμετροι ανά όροφο", "floors", ["IDFloor", "Name1", "Name2", "Coef1", "Coef2", "Coef3", "Height"]),
        ("Παράμετροι ανά χώρο", "kinds", ["IDXoros", "Name", "Coef1", "Coef2", "Coef3", "Coef4", "Coef5"]),
    ]
    for title, table, fields in parts:
        starts = [i for i, row in enumerate(rows) if row and row[0] == title]
        if not starts:
            fault(f"Παράμετροι: no part {title!r}")
            continue
        first = starts[0] + 2
        for n, record in enumerate(study[table]):
            got = rows[first + n][: len(fields)]
            want = [record[f] if record[f] != "" else None for f in fields]
            if got != want:
                fault(f"Παράμετροι: {table} row {n + 1} reads {got}, not {want}")
            for k, f in enumerate(fields):
                if isinstance(want[k], float):
                    fmt = sheet.cell(first + n + 1, k + 1).number_format
                    if fmt != picture(expected["pictures"], table, f):
                        fault(f"Παράμετροι: {table} {f} is shown as {fmt!r}")


def main():
    book, study_file, expected_file = sys.argv[1:4]
    with open(study_file, encoding="utf-8") as f:
        study = json.load(f)
    with open(expected_file, encoding="utf-8") as f:
        expected = json.load(f)
    values = openpyxl.load_workbook(book, data_only=True)
    formulas = openpyxl.load_workbook(book, data_only=False)
    names = ["Πίνακας", "Ιδιοκτήτες", "Παράμετροι"]
    if values.sheetnames != names:
        fault(f"sheets {values.sheetnames}, not {names}")
        return
    check_table(values["Πίνακας"], formulas["Πίνακας"], study, expected)
    check_owners(values["Ιδιοκτήτες"], formulas["Ιδιοκτήτες"], study, expected)
    check_parameters(values["Παράμετροι"], study, expected)


if __name__ == "__main__":
    main()
    for line in faults[:100]:
        print(line)
    sys.exit(min(len(faults), 100))
