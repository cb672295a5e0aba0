#!/usr/bin/python3
"""Writes chart-crowded-categories.pptx: the long-title column chart the office
suite saved (office-suite/chart-title-long-wrap.pptx) in a frame too narrow for
its category names, which are made text of two words each:
python3 make_crowded_chart_deck.py OUT_DIR."""
import os
import re
import sys
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
NAMES = ['Autumn term', 'Spring term', 'Summer term', 'Holiday work']


def main(out_dir):
    source = os.path.join(HERE, 'office-suite', 'chart-title-long-wrap.pptx')
    target = os.path.join(out_dir, 'chart-crowded-categories.pptx')
    with zipfile.ZipFile(source) as zin, zipfile.ZipFile(target, 'w', zipfile.ZIP_DEFLATED) as zout:
        for item in zin.infolist():
            data = zin.read(item.filename)
            if re.fullmatch(r'ppt/charts/chart\d+\.xml', item.filename):
                text = data.decode('utf-8')
                cat = ('<c:cat><c:strRef><c:f>Sheet1!$A$2:$A$5</c:f><c:strCache><c:ptCount val="4"/>' +
                       ''.join('<c:pt idx="%d"><c:v>%s</c:v></c:pt>' % (k, n) for k, n in enumerate(NAMES)) +
                       '</c:strCache></c:strRef></c:cat>')
                text = re.sub(r'<c:cat>.*?</c:cat>', cat, text, flags=re.S)
                data = text.encode('utf-8')
            elif re.fullmatch(r'ppt/slides/slide\d+\.xml', item.filename):
                data = data.replace(b'cx="6096000" cy="4146550"', b'cx="2400000" cy="3000000"')
            zout.writestr(item, data)


if __name__ == '__main__':
    main(sys.argv[1] if len(sys.argv) > 1 else HERE)
