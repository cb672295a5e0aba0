// Writes the decks of this folder as a teacher's tool built on the pptxgenjs
// library writes them: layouts, shapes with text, pictures, tables, every
// chart kind with its data labels, links and faces that are not installed.
//   node make_pptxgenjs_decks.js OUT_DIR   (see regenerate.sh)
// The tests read the decks as they are stored and never run this.
'use strict';
const path = require('path');
const zlib = require('zlib');
const PptxGenJS = require('pptxgenjs');

const out = process.argv[2] || __dirname;

// A PNG of width x height from pixel(x, y) -> [r, g, b, a].
function png(width, height, pixel) {
    const crcTable = [];
    for (let n = 0; n < 256; ++n) {
        let c = n;
        for (let k = 0; k < 8; ++k)
            c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
        crcTable[n] = c >>> 0;
    }
    const crc = (buf) => {
        let c = 0xffffffff;
        for (const b of buf)
            c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
        return (c ^ 0xffffffff) >>> 0;
    };
    const chunk = (kind, data) => {
        const len = Buffer.alloc(4);
        len.writeUInt32BE(data.length);
        const body = Buffer.concat([Buffer.from(kind), data]);
        const sum = Buffer.alloc(4);
        sum.writeUInt32BE(crc(body));
        return Buffer.concat([len, body, sum]);
    };
    const raw = Buffer.alloc(height * (1 + 4 * width));
    for (let y = 0; y < height; ++y) {
        raw[y * (1 + 4 * width)] = 0;
        for (let x = 0; x < width; ++x)
            Buffer.from(pixel(x, y)).copy(raw, y * (1 + 4 * width) + 1 + 4 * x);
    }
    const header = Buffer.alloc(13);
    header.writeUInt32BE(width, 0);
    header.writeUInt32BE(height, 4);
    header.set([8, 6, 0, 0, 0], 8); // 8 bits, RGBA
    const file = Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
        chunk('IHDR', header), chunk('IDAT', zlib.deflateSync(raw)), chunk('IEND', Buffer.alloc(0))]);
    return 'image/png;base64,' + file.toString('base64');
}

// A landscape in four bands: opaque, as a photograph is.
const landscape = png(240, 160, (x, y) => {
    if (y < 60) return [120 + y, 170 + y, 230, 255];
    if (y < 70 + 10 * Math.sin(x / 20)) return [90, 110, 120, 255];
    if (y < 120) return [60 + (x % 40), 150, 70, 255];
    return [200, 180 - (x % 30), 120, 255];
});
// A round badge whose corners are see-through, as a clip-art icon is.
const badge = png(128, 128, (x, y) => {
    const r = Math.hypot(x - 63.5, y - 63.5);
    if (r > 60) return [0, 0, 0, 0];
    if (r > 52) return [30, 60, 140, 255];
    return [250, 200, 40, Math.round(255 * (0.55 + 0.45 * Math.cos(r / 12)))];
});

const months = ['Sep', 'Oct', 'Nov', 'Dec', 'Jan'];
const classes = ['7A', '7B', '7C', '7D'];
const title = (slide, text) => slide.addText(text, {
    x: 0.6, y: 0.3, w: 12.1, h: 0.9, fontSize: 30, color: '1F3864', bold: true,
});

async function save(pres, name) {
    const file = path.join(out, name + '.pptx');
    await pres.writeFile({ fileName: file });
    console.log(file);
}

function newDeck() {
    const pres = new PptxGenJS();
    pres.layout = 'LAYOUT_WIDE'; // 13.33 x 7.5 in, the office suite's own default
    pres.author = 'Velm Bunto tests';
    pres.title = 'Producer deck';
    return pres;
}

// The layouts a default template offers, as masters with placeholders.
async function layouts() {
    const pres = newDeck();
    const topTitle = { placeholder: { options: { name: 'title', type: 'title', x: 0.92, y: 0.4, w: 11.5, h: 1.45,
        fontSize: 44, fontFace: 'Calibri Light' }, text: '' } };
    pres.defineSlideMaster({
        title: 'TITLE_SLIDE',
        background: { color: 'FFFFFF' },
        objects: [
            { rect: { x: 0, y: 6.9, w: '100%', h: 0.6, fill: { color: '4472C4' } } },
            { placeholder: { options: { name: 'title', type: 'title', x: 1.67, y: 1.23, w: 10, h: 2.61,
                align: 'center', valign: 'bottom', fontSize: 54, fontFace: 'Calibri Light' }, text: '' } },
            { placeholder: { options: { name: 'subtitle', type: 'body', x: 1.67, y: 3.94, w: 10, h: 1.81,
                align: 'center', valign: 'top', fontSize: 24, color: '595959' }, text: '' } },
        ],
    });
    pres.defineSlideMaster({
        title: 'TITLE_AND_CONTENT',
        background: { color: 'FFFFFF' },
        objects: [
            { placeholder: { options: { name: 'title', type: 'title', x: 0.92, y: 0.4, w: 11.5, h: 1.45,
                fontSize: 44, fontFace: 'Calibri Light', valign: 'middle' }, text: '' } },
            { placeholder: { options: { name: 'body', type: 'body', x: 0.92, y: 1.99, w: 11.5, h: 4.76,
                fontSize: 28, valign: 'top' }, text: '' } },
            { text: { text: 'Year 8 Science', options: { x: 4.42, y: 6.95, w: 4.5, h: 0.4, fontSize: 12,
                color: '8C8C8C', align: 'center' } } },
        ],
        slideNumber: { x: 11.2, y: 6.95, w: 1.2, h: 0.4, fontSize: 12, color: '8C8C8C', align: 'right' },
    });
    pres.defineSlideMaster({
        title: 'SECTION_HEADER',
        background: { color: 'E7E6E6' },
        objects: [
            { line: { x: 0.91, y: 4.6, w: 11.5, h: 0, line: { color: 'ED7D31', width: 3 } } },
            { placeholder: { options: { name: 'title', type: 'title', x: 0.91, y: 1.71, w: 11.5, h: 2.85,
                fontSize: 54, fontFace: 'Calibri Light', valign: 'bottom' }, text: '' } },
            { placeholder: { options: { name: 'body', type: 'body', x: 0.91, y: 4.7, w: 11.5, h: 1.5,
                fontSize: 24, color: '7F7F7F', valign: 'top' }, text: '' } },
        ],
    });
    pres.defineSlideMaster({
        title: 'TWO_CONTENT',
        background: { color: 'FFFFFF' },
        objects: [
            topTitle,
            { placeholder: { options: { name: 'left', type: 'body', x: 0.92, y: 1.99, w: 5.67, h: 4.76,
                fontSize: 24, valign: 'top' }, text: '' } },
            { placeholder: { options: { name: 'right', type: 'body', x: 6.75, y: 1.99, w: 5.67, h: 4.76,
                fontSize: 24, valign: 'top' }, text: '' } },
        ],
    });
    pres.defineSlideMaster({
        title: 'TITLE_ONLY',
        background: { color: 'F2F2F2' },
        objects: [
            topTitle,
        ],
    });

    let s = pres.addSlide({ masterName: 'TITLE_SLIDE' });
    s.addText('Photosynthesis', { placeholder: 'title' });
    s.addText('How plants make their food', { placeholder: 'subtitle' });

    s = pres.addSlide({ masterName: 'TITLE_AND_CONTENT' });
    s.addText('What a plant needs', { placeholder: 'title' });
    s.addText([
        { text: 'Light from the sun', options: { bullet: true } },
        { text: 'Chlorophyll in the leaves traps it', options: { bullet: true, indentLevel: 1 } },
        { text: 'Water from the roots', options: { bullet: true } },
        { text: 'Carbon dioxide from the air', options: { bullet: true } },
        { text: 'through the stomata', options: { bullet: true, indentLevel: 1 } },
        { text: 'which open in daylight', options: { bullet: true, indentLevel: 2 } },
    ], { placeholder: 'body' });

    s = pres.addSlide({ masterName: 'SECTION_HEADER' });
    s.addText('Part 2: The leaf', { placeholder: 'title' });
    s.addText('Structure and function', { placeholder: 'body' });

    s = pres.addSlide({ masterName: 'TWO_CONTENT' });
    s.addText('Inputs and outputs', { placeholder: 'title' });
    s.addText([
        { text: 'Inputs', options: { bold: true, breakLine: true } },
        { text: 'carbon dioxide', options: { bullet: true } },
        { text: 'water', options: { bullet: true } },
        { text: 'light energy', options: { bullet: true } },
    ], { placeholder: 'left' });
    s.addText([
        { text: 'Outputs', options: { bold: true, breakLine: true } },
        { text: 'glucose', options: { bullet: { type: 'number' } } },
        { text: 'oxygen', options: { bullet: { type: 'number' } } },
    ], { placeholder: 'right' });

    s = pres.addSlide({ masterName: 'TITLE_ONLY' });
    s.addText('The word equation', { placeholder: 'title' });
    s.addText('carbon dioxide + water → glucose + oxygen', {
        x: 1.5, y: 3, w: 10.3, h: 1.2, fontSize: 32, align: 'center', color: '375623',
        fill: { color: 'E2EFDA' }, line: { color: '70AD47', width: 2 },
    });

    s = pres.addSlide(); // the blank layout
    s.background = { color: 'FFF2CC' };
    s.addText('Exit ticket: name the two products of photosynthesis.', {
        x: 1, y: 2.5, w: 11.3, h: 2, fontSize: 36, align: 'center', valign: 'middle', italic: true,
    });
    await save(pres, 'pptxgenjs-layouts');
}

// Inserted shapes with text, arrows, callouts, clouds, rotation, pictures.
async function shapes() {
    const pres = newDeck();
    const S = pres.ShapeType;

    let s = pres.addSlide();
    title(s, 'Shapes with text');
    s.addText('Rounded rectangle', { shape: S.roundRect, x: 0.6, y: 1.5, w: 3.6, h: 1.4, rectRadius: 0.3,
        fill: { color: '4472C4' }, color: 'FFFFFF', fontSize: 20, align: 'center' });
    s.addText('Outlined rectangle', { shape: S.rect, x: 4.9, y: 1.5, w: 3.6, h: 1.4,
        line: { color: 'ED7D31', width: 3 }, fontSize: 20, align: 'center' });
    s.addText('Ellipse', { shape: S.ellipse, x: 9.2, y: 1.5, w: 3.4, h: 1.4,
        fill: { color: '70AD47' }, color: 'FFFFFF', fontSize: 20, align: 'center' });
    s.addText('Triangle', { shape: S.triangle, x: 0.6, y: 3.6, w: 3, h: 2.6, fill: { color: 'FFC000' },
        fontSize: 16, valign: 'bottom', align: 'center' });
    s.addText('Hexagon', { shape: S.hexagon, x: 4.9, y: 3.8, w: 3.4, h: 2.2, fill: { color: 'A5A5A5' },
        line: { color: '404040', width: 1.5, dashType: 'dash' }, fontSize: 20, align: 'center' });
    s.addText('Half see-through', { shape: S.roundRect, x: 9.2, y: 3.8, w: 3.4, h: 2.2, rectRadius: 0.5,
        fill: { color: '5B9BD5', transparency: 50 }, fontSize: 18, align: 'center', bold: true });

    s = pres.addSlide();
    title(s, 'Arrows and lines');
    s.addText('Next', { shape: S.rightArrow, x: 0.6, y: 1.6, w: 3.4, h: 1.4, fill: { color: '4472C4' },
        color: 'FFFFFF', fontSize: 20, align: 'center' });
    s.addText('Back', { shape: S.leftArrow, x: 4.6, y: 1.6, w: 3.4, h: 1.4, fill: { color: 'ED7D31' },
        color: 'FFFFFF', fontSize: 20, align: 'center' });
    s.addShape(S.upDownArrow, { x: 8.8, y: 1.4, w: 1.2, h: 2.2, fill: { color: '70AD47' } });
    s.addText('Step', { shape: S.chevron, x: 10.4, y: 1.6, w: 2.4, h: 1.2, fill: { color: '7030A0' },
        color: 'FFFFFF', fontSize: 18, align: 'center' });
    s.addShape(S.curvedRightArrow, { x: 0.6, y: 3.8, w: 1.4, h: 2.6, fill: { color: 'FFC000' } });
    s.addText('Goal', { shape: S.homePlate, x: 2.6, y: 4.2, w: 3.2, h: 1.2, fill: { color: '264478' },
        color: 'FFFFFF', fontSize: 20 });
    s.addShape(S.line, { x: 6.4, y: 4, w: 3, h: 0, line: { color: '000000', width: 2, endArrowType: 'triangle' } });
    s.addShape(S.line, { x: 6.4, y: 4.8, w: 3, h: 1.2,
        line: { color: 'C00000', width: 3, dashType: 'sysDot', beginArrowType: 'oval', endArrowType: 'stealth' } });
    s.addShape(S.line, { x: 10, y: 3.9, w: 2.6, h: 2.4, line: { color: '2E75B6', width: 4, endArrowType: 'arrow' } });

    s = pres.addSlide();
    title(s, 'Callouts and clouds');
    s.addText('Say it!', { shape: S.wedgeRectCallout, x: 0.6, y: 1.4, w: 2.8, h: 1.4, fill: { color: 'DEEBF7' },
        line: { color: '2E75B6' }, fontSize: 18, align: 'center' });
    s.addText('Think', { shape: S.wedgeRoundRectCallout, x: 3.8, y: 1.4, w: 2.8, h: 1.4, fill: { color: 'FBE5D6' },
        line: { color: 'C55A11' }, fontSize: 18, align: 'center' });
    s.addText('Hmm', { shape: S.wedgeEllipseCallout, x: 7, y: 1.4, w: 2.6, h: 1.4, fill: { color: 'E2F0D9' },
        line: { color: '548235' }, fontSize: 18, align: 'center' });
    s.addText('Idea', { shape: S.cloudCallout, x: 10, y: 1.4, w: 2.8, h: 1.6, fill: { color: 'FFF2CC' },
        line: { color: 'BF9000' }, fontSize: 18, align: 'center' });
    s.addText('A cloud on a wide shape', { shape: S.cloud, x: 0.6, y: 3.8, w: 7.2, h: 2.6, fill: { color: '9DC3E6' },
        line: { color: '1F4E79', width: 2 }, fontSize: 22, align: 'center' });
    s.addShape(S.cloud, { x: 8.6, y: 3.6, w: 2.8, h: 2.8, fill: { color: 'D9D9D9' }, line: { color: '595959', width: 2 } });

    s = pres.addSlide();
    title(s, 'Rotation, flips and shadows');
    s.addText('30°', { shape: S.rect, x: 0.8, y: 2, w: 2.6, h: 1.2, rotate: 30, fill: { color: '4472C4' },
        color: 'FFFFFF', fontSize: 24, align: 'center' });
    s.addText('90°', { shape: S.roundRect, x: 3.8, y: 2.2, w: 2.6, h: 1, rotate: 90, fill: { color: 'ED7D31' },
        color: 'FFFFFF', fontSize: 24, align: 'center' });
    s.addText('200°', { shape: S.rightArrow, x: 6.8, y: 2, w: 2.6, h: 1.2, rotate: 200, fill: { color: '70AD47' },
        color: 'FFFFFF', fontSize: 24, align: 'center' });
    s.addShape(S.rightArrow, { x: 10, y: 2, w: 2.6, h: 1.2, flipH: true, fill: { color: '7030A0' } });
    s.addText('Shadow', { shape: S.roundRect, x: 0.8, y: 4.6, w: 3.2, h: 1.4, fill: { color: 'FFFFFF' },
        line: { color: 'A5A5A5' }, fontSize: 20, align: 'center',
        shadow: { type: 'outer', blur: 6, offset: 4, angle: 45, color: '000000', opacity: 0.4 } });
    s.addImage({ data: landscape, x: 5, y: 4.3, w: 2.7, h: 1.8, rotate: 12 });
    s.addText('Flipped text box', { x: 8.6, y: 4.6, w: 4, h: 1, rotate: 345, fontSize: 24, color: 'C00000',
        line: { color: 'C00000', width: 1 } });

    s = pres.addSlide();
    title(s, 'Pictures');
    s.addImage({ data: landscape, x: 0.6, y: 1.4, w: 4.2, h: 2.8 });
    s.addImage({ data: badge, x: 5.3, y: 1.4, w: 2.8, h: 2.8 });
    s.addImage({ data: landscape, x: 8.6, y: 1.4, w: 4, h: 2.8, sizing: { type: 'cover', w: 4, h: 2.8 } });
    s.addImage({ data: landscape, x: 0.6, y: 4.6, w: 2.4, h: 2.4, rounding: true });
    s.addImage({ data: landscape, x: 3.6, y: 4.6, w: 4.2, h: 2.4, transparency: 50 });
    s.addShape(S.rect, { x: 8.6, y: 4.6, w: 4, h: 2.4, fill: { color: '1F3864' } });
    s.addImage({ data: badge, x: 9.6, y: 4.7, w: 2.2, h: 2.2 });
    await save(pres, 'pptxgenjs-shapes');
}

// Tables with rows of no stored height, small heights and merged cells.
async function tables() {
    const pres = newDeck();
    const header = (t) => ({ text: t, options: { bold: true, color: 'FFFFFF', fill: { color: '4472C4' } } });

    let s = pres.addSlide();
    title(s, 'Results by class (rows of no height)');
    s.addTable([
        [header('Class'), header('Pupils'), header('Mean score'), header('Best')],
        ...classes.map((c, i) => [c, String(26 + i), (61.5 + 4.25 * i).toFixed(1) + ' %', String(88 + i)]),
    ], { x: 0.8, y: 1.5, w: 11.7, fontSize: 14, border: { type: 'solid', pt: 1, color: '8EAADB' },
        fill: { color: 'F2F2F2' } });

    s = pres.addSlide();
    title(s, 'Rows lower than their text');
    s.addTable([
        [header('Term'), header('Meaning')],
        ['Stomata', 'Pores in the leaf that let gases in and out'],
        ['Chlorophyll', 'The green pigment that absorbs light'],
        ['Glucose', 'A sugar the plant makes and stores as starch'],
    ], { x: 0.8, y: 1.5, w: 11.7, colW: [3, 8.7], rowH: 0.15, fontSize: 18,
        border: { type: 'solid', pt: 0.75, color: '404040' } });

    s = pres.addSlide();
    title(s, 'Merged cells and faces');
    s.addTable([
        [{ text: 'Timetable', options: { colspan: 3, align: 'center', bold: true, fill: { color: 'FFC000' } } }],
        [{ text: 'Mon', options: { rowspan: 2, valign: 'middle', fill: { color: 'FBE5D6' } } },
            { text: 'Maths', options: { fontFace: 'Georgia' } }, { text: 'Room 12', options: { fontFace: 'Courier New' } }],
        [{ text: 'Science', options: { fontFace: 'Georgia', italic: true } }, { text: 'Lab 3', options: { fontFace: 'Courier New' } }],
        [{ text: 'Tue', options: { fill: { color: 'FBE5D6' } } }, { text: 'English', options: { colspan: 2, align: 'center' } }],
    ], { x: 2, y: 1.6, w: 9.3, h: 3.2, fontSize: 20, valign: 'middle',
        border: { type: 'solid', pt: 2, color: 'FFFFFF' }, fill: { color: 'DEEBF7' } });

    s = pres.addSlide();
    title(s, 'A table given its height');
    s.addTable([
        [header('Week'), header('Topic'), header('Homework')],
        ['1', 'Cells', 'Label a cell'],
        ['2', 'Tissues', 'Read p. 14'],
        ['3', 'Organs', 'Quiz'],
        ['4', 'Systems', 'Poster'],
    ], { x: 0.8, y: 1.4, w: 11.7, h: 5, fontSize: 16, align: 'center', valign: 'middle',
        border: [{ type: 'none' }, { type: 'none' }, { type: 'solid', pt: 1, color: 'A5A5A5' }, { type: 'none' }] });
    await save(pres, 'pptxgenjs-tables');
}

const scores = [
    { name: 'Quiz 1', labels: classes, values: [62, 71, 58, 80] },
    { name: 'Quiz 2', labels: classes, values: [68, 75, 64, 77] },
    { name: 'Quiz 3', labels: classes, values: [74, 69, 70, 85] },
];
const chartBox = { x: 0.6, y: 1.3, w: 12.1, h: 5.9 };
const common = { showTitle: true, titleFontSize: 18, showLegend: true, legendPos: 'b',
    valGridLine: { color: 'D9D9D9', size: 0.75 }, catAxisLabelFontSize: 14, valAxisLabelFontSize: 12 };

// Column and bar charts, clustered and stacked, with their value labels.
async function barCharts() {
    const pres = newDeck();
    const chart = (slideTitle, options) => {
        const s = pres.addSlide();
        title(s, slideTitle);
        s.addChart(pres.ChartType.bar, scores, { ...chartBox, ...common, ...options });
    };
    chart('Clustered columns, values above', { barDir: 'col', title: 'Scores by class', showValue: true,
        dataLabelPosition: 'outEnd', dataLabelFontSize: 12 });
    chart('Stacked columns, values inside', { barDir: 'col', barGrouping: 'stacked', title: 'Total of three quizzes',
        showValue: true, dataLabelPosition: 'ctr', dataLabelColor: 'FFFFFF', dataLabelFontSize: 12 });
    chart('100 % stacked columns', { barDir: 'col', barGrouping: 'percentStacked', title: 'Share of each quiz',
        showValue: true, dataLabelFormatCode: '0.0', dataLabelFontSize: 11 });
    chart('Clustered bars, values inside the end', { barDir: 'bar', title: 'Scores by class', showValue: true,
        dataLabelPosition: 'inEnd', dataLabelColor: 'FFFFFF', chartColors: ['2E75B6', 'C55A11', '548235'] });
    chart('Stacked bars with series names', { barDir: 'bar', barGrouping: 'stacked', title: 'Quizzes stacked',
        showSerName: true, dataLabelFontSize: 10, legendPos: 'r' });
    const s = pres.addSlide();
    title(s, 'Columns with a line, number formats');
    s.addChart([
        { type: pres.ChartType.bar, data: [{ name: 'Pupils', labels: months, values: [112, 118, 121, 119, 124] }],
            options: { barDir: 'col', chartColors: ['A5A5A5'] } },
        { type: pres.ChartType.line, data: [{ name: 'Mean (%)', labels: months, values: [61.2, 64.8, 66.1, 70.4, 72.9] }],
            options: { chartColors: ['C00000'], lineDataSymbol: 'circle', secondaryValAxis: true, secondaryCatAxis: true } },
    ], { ...chartBox, ...common, title: 'Pupils and mean score', showValue: true, dataLabelFormatCode: '#,##0.0',
        valAxes: [{ showValAxisTitle: true, valAxisTitle: 'Pupils' },
            { showValAxisTitle: true, valAxisTitle: 'Mean', valGridLine: { style: 'none' } }],
        catAxes: [{ catAxisTitle: 'Month' }, { catAxisHidden: true }] });
    await save(pres, 'pptxgenjs-charts-bars');
}

// Lines with and without markers, smoothed, and the three area kinds.
async function lineCharts() {
    const pres = newDeck();
    const trend = [
        { name: '7A', labels: months, values: [55, 61, 63, 70, 74] },
        { name: '7B', labels: months, values: [60, 58, 66, 69, 71] },
        { name: '7C', labels: months, values: [48, 55, 59, 62, 68] },
    ];
    const chart = (kind, slideTitle, options) => {
        const s = pres.addSlide();
        title(s, slideTitle);
        s.addChart(kind, trend, { ...chartBox, ...common, ...options });
    };
    chart(pres.ChartType.line, 'Lines with markers and values', { title: 'Mean score', lineDataSymbol: 'circle',
        lineDataSymbolSize: 8, showValue: true, dataLabelPosition: 't', dataLabelFontSize: 11 });
    chart(pres.ChartType.line, 'Lines without markers', { title: 'Mean score', lineDataSymbol: 'none', lineSize: 3 });
    chart(pres.ChartType.line, 'Smoothed dashed lines', { title: 'Mean score', lineSmooth: true,
        lineDataSymbol: 'diamond', lineDash: 'dash', valGridLine: { color: 'BFBFBF', style: 'dash', size: 1 } });
    chart(pres.ChartType.area, 'Area', { title: 'Mean score', chartColorsOpacity: 60, showValue: true,
        dataLabelFontSize: 10 });
    chart(pres.ChartType.area, 'Stacked area', { title: 'Scores added up', barGrouping: 'stacked' });
    chart(pres.ChartType.area, '100 % stacked area', { title: 'Share of each class', barGrouping: 'percentStacked',
        valAxisLabelFormatCode: '0%' });
    await save(pres, 'pptxgenjs-charts-lines');
}

// Pies and doughnuts with percent, category and value labels.
async function pieCharts() {
    const pres = newDeck();
    const answers = [{ name: 'Answers', labels: ['A', 'B', 'C', 'D'], values: [14, 5, 3, 8] }];
    const chart = (kind, slideTitle, options) => {
        const s = pres.addSlide();
        title(s, slideTitle);
        s.addChart(kind, answers, { ...chartBox, ...common, ...options });
    };
    chart(pres.ChartType.pie, 'Pie with percents and categories', { title: 'Question 3: who chose what',
        showPercent: true, showLabel: true, showLegend: false, dataLabelPosition: 'bestFit', dataLabelFontSize: 14 });
    chart(pres.ChartType.pie, 'Pie with values outside', { title: 'Question 3', showValue: true, showPercent: false,
        dataLabelPosition: 'outEnd', legendPos: 'r', firstSliceAng: 90, dataLabelFontSize: 14 });
    chart(pres.ChartType.doughnut, 'Doughnut with values', { title: 'Question 3', showValue: true,
        showPercent: false, holeSize: 50, dataLabelColor: 'FFFFFF', dataLabelFontSize: 14 });
    chart(pres.ChartType.pie, 'Pie with a percent format', { title: 'Question 3', showPercent: true,
        dataLabelFormatCode: '0.0%', dataLabelPosition: 'inEnd', dataLabelColor: 'FFFFFF', legendPos: 't',
        chartColors: ['2E75B6', 'C55A11', '548235', 'BF9000'] });
    await save(pres, 'pptxgenjs-charts-pies');
}

// XY scatter, bubble and radar charts.
async function xyCharts() {
    const pres = newDeck();
    const points = [
        { name: 'Hours of revision', values: [1, 2, 3, 4, 5, 6, 7, 8] },
        { name: 'Test A', values: [42, 48, 55, 53, 64, 70, 73, 81] },
        { name: 'Test B', values: [38, 45, 47, 58, 60, 66, 75, 78] },
    ];
    const chart = (kind, data, slideTitle, options) => {
        const s = pres.addSlide();
        title(s, slideTitle);
        s.addChart(kind, data, { ...chartBox, ...common, ...options });
    };
    chart(pres.ChartType.scatter, points, 'Scatter with markers only', { title: 'Score against revision',
        lineSize: 0, lineDataSymbolSize: 6, valAxisMinVal: 30, valAxisMaxVal: 90 });
    chart(pres.ChartType.scatter, points, 'Scatter with lines and values', { title: 'Score against revision',
        lineSize: 2, lineDataSymbol: 'square', showValue: true, dataLabelPosition: 't', dataLabelFontSize: 10 });
    chart(pres.ChartType.scatter, points, 'Scatter with smoothed lines', { title: 'Score against revision',
        lineSize: 2, lineSmooth: true, lineDataSymbol: 'none' });
    chart(pres.ChartType.bubble, [
        { name: 'Lessons', values: [1, 3, 5, 7] },
        { name: 'Class size', values: [20, 35, 25, 40], sizes: [26, 30, 22, 28] },
        { name: 'Homework', values: [50, 15, 60, 30], sizes: [10, 18, 14, 8] },
    ], 'Bubbles', { title: 'Class size and homework', showValue: true, dataLabelPosition: 'ctr', dataLabelFontSize: 10 });
    const skills = [
        { name: 'Term 1', labels: ['Reading', 'Writing', 'Number', 'Science', 'Art', 'Sport'], values: [6, 5, 7, 4, 8, 6] },
        { name: 'Term 2', labels: ['Reading', 'Writing', 'Number', 'Science', 'Art', 'Sport'], values: [7, 6, 7, 6, 8, 5] },
    ];
    chart(pres.ChartType.radar, skills, 'Radar', { title: 'Skills', radarStyle: 'standard' });
    chart(pres.ChartType.radar, skills, 'Radar with markers', { title: 'Skills', radarStyle: 'marker',
        showValue: true, dataLabelFontSize: 10 });
    chart(pres.ChartType.radar, skills, 'Filled radar', { title: 'Skills', radarStyle: 'filled', chartColorsOpacity: 50 });
    await save(pres, 'pptxgenjs-charts-xy');
}

// Links and faces that are not installed.
async function text() {
    const pres = newDeck();
    let s = pres.addSlide();
    title(s, 'Links');
    s.addText([
        { text: 'Read more on the ', options: { breakLine: false } },
        { text: 'class web page', options: { hyperlink: { url: 'https://example.org/class', tooltip: 'Class page' } } },
        { text: ' before Friday.', options: { breakLine: true } },
        { text: 'Go back to the first slide', options: { hyperlink: { slide: 1 } } },
    ], { x: 0.8, y: 1.5, w: 11.7, h: 1.8, fontSize: 28, valign: 'top' });
    s.addText('A coloured link', { x: 0.8, y: 3.6, w: 6, h: 0.8, fontSize: 28,
        hyperlink: { url: 'https://example.org/colour' }, color: 'C00000' });
    s.addText('A link on a shape', { shape: pres.ShapeType.roundRect, x: 0.8, y: 4.8, w: 5, h: 1.2,
        fill: { color: '4472C4' }, color: 'FFFFFF', fontSize: 24, align: 'center',
        hyperlink: { url: 'https://example.org/shape' } });

    s = pres.addSlide();
    title(s, 'Faces that are not installed');
    const faces = ['Georgia', 'Times New Roman', 'Times', 'Courier New', 'Consolas', 'Verdana'];
    faces.forEach((face, i) => s.addText(face + ': The quick brown fox jumps over 13 lazy dogs.', {
        x: 0.8, y: 1.4 + 0.85 * i, w: 11.7, h: 0.8, fontSize: 24, fontFace: face }));

    s = pres.addSlide();
    title(s, 'Styles of those faces');
    s.addText([
        { text: 'Georgia bold ', options: { fontFace: 'Georgia', bold: true } },
        { text: 'and italic', options: { fontFace: 'Georgia', italic: true, breakLine: true } },
        { text: 'Courier New underlined', options: { fontFace: 'Courier New', underline: { style: 'sng' }, breakLine: true } },
        { text: 'Consolas: for (i = 0; i < 10; ++i)', options: { fontFace: 'Consolas', color: '2E75B6', breakLine: true } },
        { text: 'Times with a superscript: E = mc', options: { fontFace: 'Times' } },
        { text: '2', options: { fontFace: 'Times', superscript: true } },
    ], { x: 0.8, y: 1.4, w: 11.7, h: 4.2, fontSize: 28, valign: 'top' });

    s = pres.addSlide();
    title(s, 'Text in boxes');
    s.addText('Top left', { x: 0.8, y: 1.4, w: 3.8, h: 2.4, fontSize: 20, valign: 'top', align: 'left',
        fill: { color: 'F2F2F2' } });
    s.addText('Middle, centred, line spacing 1.5, which wraps onto more lines', { x: 4.8, y: 1.4, w: 3.8, h: 2.4,
        fontSize: 20, valign: 'middle', align: 'center', lineSpacingMultiple: 1.5, fill: { color: 'F2F2F2' } });
    s.addText('Bottom right', { x: 8.8, y: 1.4, w: 3.8, h: 2.4, fontSize: 20, valign: 'bottom', align: 'right',
        fill: { color: 'F2F2F2' } });
    s.addText([
        { text: 'First step', options: { bullet: { type: 'number' } } },
        { text: 'Second step', options: { bullet: { type: 'number' } } },
        { text: 'A point with its own bullet', options: { bullet: { code: '25BA' } } },
        { text: 'Spaced letters', options: { charSpacing: 6 } },
    ], { x: 0.8, y: 4.2, w: 11.7, h: 2.8, fontSize: 22, valign: 'top', paraSpaceAfter: 6 });
    await save(pres, 'pptxgenjs-text');
}

(async () => {
    for (const make of [layouts, shapes, tables, barCharts, lineCharts, pieCharts, xyCharts, text])
        await make();
})().catch((e) => {
    console.error(e);
    process.exit(1);
});
