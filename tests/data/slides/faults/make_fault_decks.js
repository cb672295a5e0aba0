// Writes two decks whose slides differ only by one fault each, as a renderer
// might make it: right.pptx as it should look, wrong.pptx with the fault.
// Both are drawn by LibreOffice, so the pair holds the fault and nothing else:
// the comparison must tell every such pair apart.
//   node make_fault_decks.js OUT_DIR   (see ../producers/regenerate.sh)
'use strict';
const path = require('path');
const PptxGenJS = require('pptxgenjs');

const out = process.argv[2] || __dirname;
const classes = ['7A', '7B', '7C', '7D'];
const box = { x: 0.6, y: 1.3, w: 12.1, h: 5.9 };
const chartLook = { showTitle: true, titleFontSize: 18, showLegend: true, legendPos: 'b',
    valGridLine: { color: 'D9D9D9', size: 0.75 }, catAxisLabelFontSize: 14, valAxisLabelFontSize: 12 };

function heading(slide, text) {
    slide.addText(text, { x: 0.6, y: 0.3, w: 12.1, h: 0.9, fontSize: 30, color: '1F3864', bold: true });
}

// One slide per fault; wrong selects the faulty drawing.
function slides(pres, wrong) {
    // A whole XY scatter chart left out but for its frame and title: thin
    // gridlines, small markers and the axes' numbers.
    let s = pres.addSlide();
    heading(s, 'Score against revision');
    const points = [
        { name: 'Hours', values: [1, 2, 3, 4, 5, 6, 7, 8] },
        { name: 'Test A', values: [42, 48, 55, 53, 64, 70, 73, 81] },
        { name: 'Test B', values: [38, 45, 47, 58, 60, 66, 75, 78] },
    ];
    s.addChart(pres.ChartType.scatter, points, {
        ...box, ...chartLook, title: 'Score against revision', lineSize: 0, lineDataSymbolSize: 5,
        ...(wrong ? { lineDataSymbol: 'none', valAxisHidden: true, catAxisHidden: true, catGridLine: { style: "none" },
            valGridLine: { style: 'none' }, showLegend: false } : {}),
    });

    // A column chart without its value labels.
    s = pres.addSlide();
    heading(s, 'Scores by class');
    s.addChart(pres.ChartType.bar, [
        { name: 'Quiz 1', labels: classes, values: [62, 71, 58, 80] },
        { name: 'Quiz 2', labels: classes, values: [68, 75, 64, 77] },
        { name: 'Quiz 3', labels: classes, values: [74, 69, 70, 85] },
    ], { ...box, ...chartLook, barDir: 'col', title: 'Scores by class', showValue: !wrong,
        dataLabelPosition: 'outEnd', dataLabelFontSize: 12 });

    // White text on accent fills drawn black.
    s = pres.addSlide();
    heading(s, 'Next steps');
    const text = wrong ? '000000' : 'FFFFFF';
    s.addText('Start here', { shape: pres.ShapeType.roundRect, x: 1, y: 2.4, w: 3, h: 1.2, rectRadius: 0.2,
        fill: { color: '4472C4' }, color: text, fontSize: 18, align: 'center' });
    s.addText('Then this', { shape: pres.ShapeType.rightArrow, x: 5, y: 2.4, w: 3.2, h: 1.2,
        fill: { color: '4472C4' }, color: text, fontSize: 18, align: 'center' });

    // A link in the link colour where it should keep its run's colour.
    s = pres.addSlide();
    heading(s, 'Homework');
    s.addText([
        { text: 'Read the chapter on the ' },
        wrong ? { text: 'class web page', options: { color: '0563C1', underline: { style: 'sng' } } }
            : { text: 'class web page', options: { hyperlink: { url: 'https://example.org/class' } } },
        { text: ' and answer the three questions before Friday.' },
    ], { x: 0.8, y: 1.5, w: 11.7, h: 1.2, fontSize: 20, valign: 'top' });
}

(async () => {
    for (const [name, wrong] of [['right', false], ['wrong', true]]) {
        const pres = new PptxGenJS();
        pres.layout = 'LAYOUT_WIDE';
        slides(pres, wrong);
        const file = path.join(out, name + '.pptx');
        await pres.writeFile({ fileName: file });
        console.log(file);
    }
})().catch((e) => {
    console.error(e);
    process.exit(1);
});
