"""Prints what a PDF tells its reader, as qpdf reads it: the page count, the
catalog's page mode, layout and open action, and the outline tree."""
import json
import subprocess
import sys

pdf = sys.argv[1]
data = json.loads(subprocess.run(["qpdf", "--json", pdf], check=True, capture_output=True).stdout)
objects = data["qpdf"][1]
pages = [p["object"] for p in data["pages"]]


def value(ref):
    return objects["obj:" + ref]["value"]


def dest(d):
    if isinstance(d, str):
        d = value(d)
    return " ".join([str(pages.index(d[0]) + 1)] + [str(x) for x in d[1:]])


root = value(objects["trailer"]["value"]["/Root"])
print("pages", len(pages))
print("mode", root.get("/PageMode"))
print("layout", root.get("/PageLayout"))
print("open", dest(root["/OpenAction"]))


def walk(entries, level):
    for e in entries:
        print("outline", level, e["title"], "->", dest(e["dest"]))
        walk(e["kids"], level + 1)


walk(data["outlines"], 1)
