#!/usr/bin/env python3
"""The JSON Schemas of docs/schema against what jgtool prints and accepts.

read, and every line of read --lines, on the fixtures (and with --commands
on a command file) must fit the document, drawing and entity schemas. For
every operation in jgtool write --help, a line in JSON and one in the plain
form are built with the types that operation.schema.json gives its
parameters; the JSON one must fit the schema and write --dry-run must take
both. Then every parameter is given a value of another type: write must take
it exactly when the schema does. Last, a table of objects that the schemas
must refuse; write must refuse the operations among them too.

Usage: schema_check.py JGTOOL SOURCE_DIR
Exit code 77 (a skip for ctest) when the Python module jsonschema is missing.
"""
import concurrent.futures
import json
import os
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile

SKIP = 77
failures = []

KINDS = ["line", "circle", "arc", "text", "point", "mark", "dimension", "block",
         "solid2", "solid3", "solid4", "solidC", "solidE", "solidO", "solidG"]
OVERRIDES = ["LGrp", "Lay", "Col", "Ltp", "Wid", "TextCol", "TextCode", "SolidCol"]


def fail(message):
    failures.append(message)


class Real(float):
    """A number that read printed with a point or an exponent."""


def load_validators(folder, jsonschema):
    """Two validators for each schema file, each file reachable by its name:
    the plain one, and a strict one for JSON parsed with Real, in which
    "number" is a number printed as a real and "integer" one printed as a
    whole number, so that a field of the wrong one of the two is seen."""
    schemas = {}
    for name in sorted(os.listdir(folder)):
        if name.endswith(".schema.json"):
            with open(os.path.join(folder, name), encoding="utf-8") as f:
                schemas[name] = json.load(f)
    plain = jsonschema.Draft202012Validator
    for name, schema in schemas.items():
        try:
            plain.check_schema(schema)
        except jsonschema.exceptions.SchemaError as e:
            fail(f"{name} is no valid schema: {e.message}")
    strict = jsonschema.validators.extend(plain, type_checker=plain.TYPE_CHECKER.redefine_many({
        "integer": lambda _, v: isinstance(v, int) and not isinstance(v, bool),
        "number": lambda _, v: isinstance(v, Real)}))
    try:
        from referencing import Registry
        from referencing.jsonschema import DRAFT202012
        registry = Registry().with_resources((name, DRAFT202012.create_resource(s)) for name, s in schemas.items())

        def make(cls, name):
            return cls(schemas[name], registry=registry)
    except ImportError:  # jsonschema before 4.18
        base = pathlib.Path(os.path.abspath(folder)).as_uri() + "/"
        store = {base + name: s for name, s in schemas.items()}

        def make(cls, name):
            return cls(schemas[name], resolver=jsonschema.RefResolver(base + name, schemas[name], store=store))
    return schemas, {name: make(plain, name) for name in schemas}, {name: make(strict, name) for name in schemas}


def problems(validator, instance):
    return ["/".join(str(p) for p in e.absolute_path) + ": " + e.message
            for e in validator.iter_errors(instance)]


def read_output(jgtool, fixture, *options):
    r = subprocess.run([jgtool, "read", fixture, *options], capture_output=True, timeout=60)
    if r.returncode != 0:
        fail(f"read {' '.join(options)} {fixture}: exit code {r.returncode}: {r.stderr!r}")
    return r.stdout.decode("utf-8")


def check_read(jgtool, fixture, v, strict, *extra):
    """Both JSON forms of read fit their schemas and hold the same entities."""
    name = " ".join([os.path.basename(fixture), *(os.path.basename(e) for e in extra)])
    text = read_output(jgtool, fixture, *extra)
    lines_text = read_output(jgtool, fixture, "--lines", *extra).splitlines()
    for validators, parse in ((v, json.loads), (strict, lambda t: json.loads(t, parse_float=Real))):
        document = parse(text)
        for p in problems(validators["read-document.schema.json"], document):
            fail(f"read {name}: {p}")
        lines = [parse(line) for line in lines_text]
        for p in problems(validators["read-lines-drawing.schema.json"], lines[0]):
            fail(f"read --lines {name}, line 1: {p}")
        for number, entity in enumerate(lines[1:], 2):
            for p in problems(validators["entity.schema.json"], entity):
                fail(f"read --lines {name}, line {number}: {p}")
    if lines[1:] != document.get("entities") or len(lines) - 1 != lines[0].get("EntN"):
        fail(f"read {name}: the entities of the document and of --lines differ, or their number is not EntN")
    return {e.get("kind") for e in lines[1:]}


def operation_signatures(jgtool):
    """The operation list of write --help: (name, [parameter names])."""
    r = subprocess.run([jgtool, "write", "--help"], capture_output=True, text=True, timeout=60)
    listed = r.stdout.split("The operations:", 1)[-1]
    return [(line.split()[0], line.split()[1:]) for line in listed.splitlines() if re.match(r"  \w", line)]


def parameter_types(schema, name, params):
    """The types that operation.schema.json gives an operation's parameters:
    'int32', 'real', 'string' or 'overrides', or None when it lacks them."""
    defs = schema["$defs"]

    def follow(node):
        while "$ref" in node and node["$ref"].startswith("#/$defs/"):
            key = node["$ref"][len("#/$defs/"):]
            if key in ("int32", "real", "string", "overrides"):
                return key
            node = defs[key]
        return node

    forms = [then["then"] for then in schema["allOf"] if then["if"]["properties"]["op"]["const"] == name]
    if len(forms) != 1:
        return None
    form = follow(forms[0])
    wanted = ["overrides"] if params == OVERRIDES else params
    for branch in [follow(b) for b in form.get("oneOf", [form])]:
        props = branch.get("properties", {})
        if set(wanted) <= set(props) and set(branch.get("required", [])) <= set(wanted):
            return {p: follow(props[p]) for p in wanted}
    return None


SAMPLE = {"int32": 2, "real": 1.5, "string": 'a "b" c'}
# A value of another type for each type: write must refuse it.
WRONG = {"int32": 1.5, "real": "t", "string": 2}


def plain_value(value):
    if isinstance(value, str):
        return '"' + value.replace('"', '""') + '"'
    return str(value)


def write(jgtool, folder, lines):
    """write --dry-run on the lines in folder: exit code and standard error."""
    r = subprocess.run([jgtool, "write", "--dry-run"], input="\n".join(lines).encode("utf-8"),
                       capture_output=True, cwd=folder, timeout=60)
    return r.returncode, r.stderr.decode("utf-8", "replace").strip()


def check_operations(jgtool, folder, schema, validator):
    signatures = operation_signatures(jgtool)
    if len(signatures) < 60:
        fail(f"write --help lists {len(signatures)} operations: the list was not found")
    good_json, good_plain, probes = [], [], []
    for name, params in signatures:
        types = parameter_types(schema, name, params)
        if types is None:
            fail(f"operation.schema.json lacks {name} {' '.join(params)}")
            continue
        op = {"op": name}
        if "overrides" in types:
            op["overrides"] = {p: SAMPLE["int32"] for p in OVERRIDES}
            plain = [name] + [str(SAMPLE["int32"])] * len(OVERRIDES)
        else:
            op.update({p: SAMPLE[types[p]] for p in params})
            plain = [name] + [plain_value(op[p]) for p in params]
        for p in problems(validator, op):
            fail(f"operation.schema.json refuses {json.dumps(op)}: {p}")
        good_json.append(json.dumps(op, ensure_ascii=False))
        good_plain.append(" ".join(plain))
        for p in params:
            if "overrides" in types:
                probes.append(dict(op, overrides=dict(op["overrides"], **{p: WRONG["int32"]})))
            else:
                probes.append(dict(op, **{p: WRONG[types[p]]}))
                if types[p] == "real":
                    probes.append(dict(op, **{p: SAMPLE["int32"]}))

    code, err = write(jgtool, folder, good_json + good_plain)
    if code != 0:
        fail(f"write refuses an operation that fits the schema: {err}")

    # Values of another type: what the schema takes goes to write in one
    # run; each one it refuses on its own, since write stops at the first.
    taken = [json.dumps(p) for p in probes if validator.is_valid(p)]
    refused = [json.dumps(p) for p in probes if not validator.is_valid(p)]
    code, err = write(jgtool, folder, taken)
    if code != 0:
        fail(f"write refuses a value of another type that the schema takes: {err}")
    with concurrent.futures.ThreadPoolExecutor(2) as pool:
        for line, (code, err) in zip(refused, pool.map(lambda line: write(jgtool, folder, [line]), refused)):
            if code != 2:
                fail(f"write takes a line that the schema refuses (exit code {code}): {line}")
    print(f"{len(signatures)} operations, {len(taken) + len(refused)} values of another type")


LINE = {"kind": "line", "yn": 1, "index": 0,
        "att": {"IPNo": 0, "LGrp": 0, "Lay": 0, "Col": 2, "Ltp": 1, "Wid": 3, "Attr": 0},
        "CrvNo": 0, "x1": 0.0, "y1": 0.0, "x2": 400.0, "y2": 0.0}


def without(d, key):
    return {k: v for k, v in d.items() if k != key}


def check_refusals(jgtool, folder, v, entity, drawing):
    """Objects that the schemas refuse; write refuses the operations too."""
    dimension = next(e for e in entity if e["kind"] == "dimension")
    text = next(e for e in entity if e["kind"] == "text")
    cases = [
        ("entity.schema.json", "a field missing", without(LINE, "x2")),
        ("entity.schema.json", "an unknown field", dict(LINE, colour=3)),
        ("entity.schema.json", "an attribute missing", dict(LINE, att=without(LINE["att"], "Wid"))),
        ("entity.schema.json", "the code of another kind", dict(LINE, yn=2)),
        ("entity.schema.json", "the fields of another kind", dict(LINE, kind="circle", yn=2)),
        ("entity.schema.json", "an unknown kind", dict(LINE, kind="spline")),
        ("entity.schema.json", "a negative index", dict(LINE, index=-1)),
        ("entity.schema.json", "a number as a text", dict(LINE, x1="0")),
        ("entity.schema.json", "a real for an integer", dict(LINE, CrvNo=0.5)),
        ("entity.schema.json", "an unknown field in a dimension's line",
         dict(dimension, lin=dict(dimension["lin"], kind="line"))),
        ("entity.schema.json", "a box of three corners", dict(text, box=text["box"][:3])),
        ("entity.schema.json", "a corner of three numbers", dict(text, box=[[0.0, 0.0, 0.0]] + text["box"][1:])),
        ("entity.schema.json", "a coordinate as a text", dict(text, box=[["0", 0.0]] + text["box"][1:])),
        ("entity.schema.json", "a box on a line", dict(LINE, box=text["box"])),
        ("entity.schema.json", "a box in a dimension's line", dict(dimension, lin=dict(dimension["lin"], box=text["box"]))),
        ("read-lines-drawing.schema.json", "an entity for the settings", LINE),
        ("read-lines-drawing.schema.json", "entities on the settings line", dict(drawing, entities=[])),
        ("read-lines-drawing.schema.json", "the report missing", without(drawing, "report")),
        ("read-lines-drawing.schema.json", "a layer too few", dict(drawing, layers=drawing["layers"][1:])),
        ("read-document.schema.json", "no entities", drawing),
        ("read-document.schema.json", "an entity of unknown kind",
         dict(drawing, entities=[dict(LINE, kind="spline")])),
    ]
    operations = [
        ("no op", {"col": 3, "mode": 0}),
        ("an unknown operation", {"op": "S_Colour", "col": 3, "mode": 0}),
        ("a parameter missing", {"op": "S_Col", "col": 3}),
        ("an unknown parameter", {"op": "S_Col", "col": 3, "mode": 0, "colour": 3}),
        ("a real for an integer", {"op": "S_Col", "col": 3.5, "mode": 0}),
        ("an integer beyond 32 bits", {"op": "S_LGrp", "lgrp": 2147483648}),
        ("a number for a text", {"op": "S_Text", "no": 0, "x1": 0, "y1": 0, "x2": 1, "y2": 0, "m": 5}),
        ("a text for a number", {"op": "S_Circle", "x": 0, "y": 0, "r": "5"}),
        ("both forms of S_Attr", {"op": "S_Attr", "att": 1, "at1": 1, "at2": 0, "at3": 0, "at4": 0, "at5": 0}),
        ("an unknown override", {"op": "S_EntAll", "overrides": {"Colour": 3}}),
        ("overrides as a list", {"op": "S_EntAllp", "overrides": [5, -1, 3, -1, -1, -1, -1, -1]}),
        ("a parameter of no parameters", {"op": "S_Init", "x": 1}),
    ]
    cases += [("operation.schema.json", why, op) for why, op in operations]
    for name, why, instance in cases:
        if v[name].is_valid(instance):
            fail(f"{name} takes {why}: {json.dumps(instance, ensure_ascii=False)[:200]}")
    for why, op in operations:
        code, err = write(jgtool, folder, [json.dumps(op)])
        if code != 2 or not err.startswith("stdin:1:"):
            fail(f"write takes {why} (exit code {code}, {err!r}): {json.dumps(op)}")


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    try:
        import jsonschema
    except ImportError:
        print("the Python module jsonschema is not installed: skipped")
        return SKIP
    jgtool, source = os.path.abspath(sys.argv[1]), sys.argv[2]
    all_records = os.path.join(source, "tests", "fixtures", "all_records.txt")
    fixtures = os.path.join(source, "tools", "jgtool", "tests", "fixtures")
    schemas, v, strict = load_validators(os.path.join(source, "docs", "schema"), jsonschema)
    wanted = {"read-document.schema.json", "read-lines-drawing.schema.json", "entity.schema.json",
              "operation.schema.json"}
    if not wanted <= set(v):
        print(f"schema_check: missing {sorted(wanted - set(v))}")
        return 1

    kinds = set()
    for fixture in (all_records, os.path.join(fixtures, "utf8_bom.txt"), os.path.join(fixtures, "utf16le.txt")):
        kinds |= check_read(jgtool, fixture, v, strict)
    # What a command file adds, in the same forms.
    check_read(jgtool, os.path.join(fixtures, "text_box.txt"), v, strict, "--commands",
               os.path.join(fixtures, "commands.txt"))
    if kinds != set(KINDS):
        fail(f"the fixtures lack the kinds {sorted(set(KINDS) - kinds)}: their schemas went untried")

    with tempfile.TemporaryDirectory() as folder:
        exchange = os.path.join(folder, "JWC_TEMP.TXT")
        shutil.copyfile(all_records, exchange)
        check_operations(jgtool, folder, schemas["operation.schema.json"], v["operation.schema.json"])
        lines = read_output(jgtool, all_records, "--lines").splitlines()
        check_refusals(jgtool, folder, v, [json.loads(line) for line in lines[1:]], json.loads(lines[0]))
        with open(exchange, "rb") as copy, open(all_records, "rb") as original:
            if copy.read() != original.read():
                fail("write --dry-run changed the exchange file")

    for message in failures:
        print("FAIL: " + message)
    print(f"schema_check: {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
