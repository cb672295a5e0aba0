#!/usr/bin/env python3
"""Cuts one slide out of a deck the office suite saved, into a deck of its own.

    cut_slide.py DECK N OUT

Keeps the parts that slide N (from 1) reaches through relationships (its
layout, master, theme, pictures, charts) and the presentation's own parts;
drops the other slides and the masters no kept slide reaches. The kept parts
stay byte for byte as the suite saved them, but for the presentation's lists
of slides and masters and the package's content types.
"""
import posixpath
import re
import sys
import zipfile

RELS_NS = "http://schemas.openxmlformats.org/package/2006/relationships"


def rels_of(part):
    folder, name = posixpath.split(part)
    return posixpath.join(folder, "_rels", name + ".rels")


def targets(files, part):
    """The internal parts `part` names in its relationships, by id."""
    out = {}
    rels = files.get(rels_of(part))
    if rels is None:
        return out
    folder = posixpath.dirname(part)
    for m in re.finditer(rb"<Relationship\b[^>]*>", rels):
        tag = m.group(0).decode()
        if 'TargetMode="External"' in tag:
            continue
        rid = re.search(r'Id="([^"]*)"', tag).group(1)
        target = re.search(r'Target="([^"]*)"', tag).group(1)
        path = target.lstrip("/") if target.startswith("/") else posixpath.normpath(
            posixpath.join(folder, target))
        out[rid] = path
    return out


def main():
    deck, number, out_path = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    with zipfile.ZipFile(deck) as z:
        files = {i.filename: z.read(i) for i in z.infolist()}
    pres = "ppt/presentation.xml"
    pres_targets = targets(files, pres)
    slide_ids = re.findall(rb'<p:sldId\b[^>]*r:id="([^"]*)"[^>]*/>', files[pres])
    keep_rid = slide_ids[number - 1].decode()
    slide = pres_targets[keep_rid]

    kept = set()

    def keep_reachable(start, followed=lambda target: True):
        """Adds start and every part it reaches through followed relationships."""
        todo = [start]
        while todo:
            part = todo.pop()
            if part in kept or part not in files:
                continue
            kept.add(part)
            todo.extend(t for t in targets(files, part).values() if followed(t))

    # A slide's notes or another slide it links to stay out.
    keep_reachable(slide, lambda t: not re.match(r"ppt/(slides|notesSlides)/", t) or t == slide)
    masters = {rid for rid, t in pres_targets.items() if t in kept and "slideMasters/" in t}

    text = files[pres].decode("utf-8")
    text = re.sub(r'<p:sldId\b[^>]*r:id="([^"]*)"[^>]*/>',
                  lambda m: m.group(0) if m.group(1) == keep_rid else "", text)
    text = re.sub(r'<p:sldMasterId\b[^>]*r:id="([^"]*)"[^>]*/>',
                  lambda m: m.group(0) if m.group(1) in masters else "", text)
    text = re.sub(r"<p:notesMasterIdLst>.*?</p:notesMasterIdLst>", "", text, flags=re.S)
    text = re.sub(r"<p:handoutMasterIdLst>.*?</p:handoutMasterIdLst>", "", text, flags=re.S)
    text = re.sub(r"<p:custShowLst>.*?</p:custShowLst>", "", text, flags=re.S)
    files[pres] = text.encode("utf-8")

    # The presentation keeps its own parts (properties, view, table styles,
    # theme) but only the slides and masters kept.
    for rid, target in pres_targets.items():
        if re.match(r"ppt/(slides|slideMasters|notesMasters|handoutMasters)/", target):
            continue
        keep_reachable(target)
    def kept_relationship(m):
        tag = m.group(0)
        rid = re.search(r'Id="([^"]*)"', tag).group(1)
        return (rid == keep_rid or rid in masters or 'TargetMode="External"' in tag
                or (pres_targets.get(rid) in kept and pres_targets.get(rid) != slide))

    pres_rels = files[rels_of(pres)].decode("utf-8")
    pres_rels = re.sub(r"<Relationship\b[^>]*/>",
                       lambda m: m.group(0) if kept_relationship(m) else "", pres_rels)
    files[rels_of(pres)] = pres_rels.encode("utf-8")
    kept |= {pres, "[Content_Types].xml", "_rels/.rels"}
    kept |= {p for p in files if p.startswith("docProps/")}
    kept |= {rels_of(p) for p in kept if rels_of(p) in files}

    types = files["[Content_Types].xml"].decode("utf-8")
    types = re.sub(r'<Override PartName="/([^"]*)"[^>]*/>',
                   lambda m: m.group(0) if m.group(1) in kept else "", types)
    files["[Content_Types].xml"] = types.encode("utf-8")

    with zipfile.ZipFile(out_path, "w", zipfile.ZIP_DEFLATED) as z:
        for name in ["[Content_Types].xml"] + sorted(p for p in kept if p != "[Content_Types].xml"):
            if name in files:
                z.writestr(name, files[name])


if __name__ == "__main__":
    main()
