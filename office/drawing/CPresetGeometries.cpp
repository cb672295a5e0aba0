/*
 * Turns a table of shape outlines, written as compact strings, into compiled geometry programs and
 * hands them out by preset name. Find asks Programs, which on its first call reads each table
 * entry with Read, builds the 16-, 24- and 32-pointed stars with RegularStar, compiles both kinds
 * and keeps those that compile in one map. Split and SpacedWords cut the strings for Read. The map
 * is a function-local static that nothing changes once it is filled, so the pointers Find gives
 * out stay good until the program ends. Names reads the table itself and does not build the map.
 */
#include "office/drawing/CPresetGeometries.h"

#include <cstdlib>
#include <unordered_map>

namespace
{
// One preset in the table's compact form:
// - adjust: "name=value ..." defaults;
// - guides: "name=formula;..." in the formula language;
// - paths: paths split by '|', each a run of commands M x y, L x y,
//   A wR hR stAng swAng, Q x1 y1 x2 y2, C x1 y1 x2 y2 x3 y3, Z, with flags
//   before them: F0 not filled, S0 not stroked, Fl/FL/Fd/FD lighten,
//   lighten less, darken, darken less, Wn/Hn the path's own width/height;
// - rect: "l t r b" of the text rectangle, empty for the whole shape.
struct Entry
{
    // The key a shape is found by, matched exactly and with its case: "bentArrow" is found,
    // "BentArrow" is not. Should two entries share a name, the first one in table order that
    // compiles wins, because the map's emplace leaves an existing key alone.
    const char* name;
    // Pairs are parted by spaces, so neither a name nor a value can contain one. Many values are
    // shares of 100000, so 25000 of a side of 200 is 50; the arcs and circular arrows also take
    // angles in 60000ths of a degree, where 5400000 is a quarter turn. The string is empty for a
    // shape with nothing to adjust. The values are stored raw: a guide list that needs a range
    // clamps with pin itself, as in "a=pin 0 adj 50000".
    const char* adjust;
    const char* guides;
    // Operands are numbers or names, not formulas, so a computed position needs a guide of its own
    // first. With W and H set, plain numbers lie on that grid: in a shape 60 by 60 with W6 H6, "A
    // 1 3" has radii 10 and 30. Paths keep their order, which is why several entries give the
    // fills first, then the lines that have to show over them.
    const char* paths;
    // The names stand for left, top, right and bottom in that order, and may be the shape's own or
    // the entry's guides. For roundRect with a shorter side of 100 and adj=16667, x1 is 16.667 and
    // il is 16.667*0.29289 = 4.88, the inset at which the text box's corner touches the rounded
    // corner's arc at 45 degrees.
    const char* rect;
};

// clang-format off
// Pieces several presets share.
#define BOX "M l t L r t L r b L l b Z"
// Four quarter arcs from the left middle, clockwise. An arc has no centre of its own: it starts at
// the current point, and its start angle says which point of its ellipse that is. At (l, vc) with
// cd2 the centre is therefore wd2 to the right, at (hc, vc). Each start angle has to match where
// the arc before it ended (cd2, 3cd4, 0, cd4), or the centre would jump and the ring would not
// close on itself.
#define ELLIPSE "M l vc A wd2 hd2 cd2 cd4 A wd2 hd2 3cd4 cd4 A wd2 hd2 0 cd4 A wd2 hd2 cd4 cd4 Z"
// The text rectangle inside an ellipse, its corners on the curve at 45 degrees. For a shape 200 by
// 100, idx is 100*0.7071 = 70.7 and idy 35.4, so the text runs from 29.3 to 170.7 across and from
// 14.6 to 85.4 down. The text has no ';' at its end, so an entry that adds guides after it has to
// start them with one, as smileyFace does.
#define ELLIPSE_GUIDES                                                                            \
    "idx=cos wd2 2700000;idy=sin hd2 2700000;il=+- hc 0 idx;ir=+- hc idx 0;it=+- vc 0 idy;"       \
    "ib=+- vc idy 0"
// Action buttons: the face, its icon shaded darker, the icon's outline, the frame.
#define AB_GUIDES "dx2=*/ ss 3 8;g9=+- vc 0 dx2;g10=+- vc dx2 0;g11=+- hc 0 dx2;g12=+- hc dx2 0"
// Four paths from one contour: the face with the icon's contour in the same path, the icon filled
// darker, the icon's line without fill, and the frame's line without fill. The argument must be a
// string literal, since it is joined to its neighbours, and should begin with M and hold neither a
// flag nor '|', because a flag would act on the whole path it lands in and a '|' would split it.
// Buttons whose icon differs from path to path write their paths out.
#define AB(icon) "S0 " BOX " " icon "|S0 Fd " icon "|F0 " icon "|F0 " BOX
// A question mark, then its dot as a full circle. With ss=112 and points counted from (g11, g9):
// from (18,24) a half turn of radius 24 reaches (66,24), two quarter arcs bring the outer edge to
// (48,51), and the stem goes down to (48,63), across to (36,63) and up to (36,51). The negative
// sweeps turn anticlockwise; the last one, of radius 12, runs the inside of the hook from (54,24)
// to (30,24). The dot starts at its top, (42,66), with radius 9. The g names come from
// actionButtonHelp's guides, so the text only works there.
#define HELP_ICON                                                                                 \
    "M g33 g27 A g16 g16 cd2 cd2 A g14 g15 0 cd4 A g41 g42 3cd4 -5400000 L g37 g30 L g36 g30 "    \
    "L g36 g29 A g14 g15 cd2 cd4 A g41 g42 cd4 -5400000 A g14 g14 0 -10800000 Z "                 \
    "M hc g31 A g42 g42 3cd4 21600000 Z"
// The digit in these macros counts the points of the callout's line, not the callout:
// borderCallout1 draws one segment and takes this one. In each pair the vertical share comes
// first, so adj1 goes with y1 and adj2 with x1. For w=120 and h=80, adj1=18750 gives y1=15 and
// adj2=-8333 gives x1 of about -10. Nothing is clamped, so a point may lie outside the box, as
// this one does to its left.
#define CALLOUT2_GUIDES "y1=*/ h adj1 100000;x1=*/ w adj2 100000;y2=*/ h adj3 100000;x2=*/ w adj4 100000"
// Adds the third point, from adj5 and adj6, by joining string literals. The leading ';' is needed
// because the shorter list ends without one. An entry that uses this list has to give six adjust
// values.
#define CALLOUT3_GUIDES CALLOUT2_GUIDES ";y3=*/ h adj5 100000;x3=*/ w adj6 100000"
// Adds the fourth point, from adj7 and adj8, so an entry needs eight adjust values. With h=100 and
// the default adj7=112963, y4 is 112.963, below the box.
#define CALLOUT4_GUIDES CALLOUT3_GUIDES ";y4=*/ h adj7 100000;x4=*/ w adj8 100000"
// The text rectangle of the cloud, as fixed shares of the shape on a grid of 21600. For w=216, il
// is 29.77 and ir 170.87, so the margin is wider on the right, 45.13 against 29.77. The outline
// itself uses a grid twice as fine, 43200, so numbers cannot be carried from one to the other
// without doubling or halving.
#define CLOUD_GUIDES                                                                              \
    "il=*/ w 2977 21600;it=*/ h 3262 21600;ir=*/ w 17087 21600;ib=*/ h 17337 21600;"             \
    "g27=*/ w 67 21600;g28=*/ h 21577 21600;g29=*/ w 21582 21600;g30=*/ h 1235 21600"
// Eleven arcs, one bulge each, on a grid of 43200 that the entry sets with W43200 H43200 in front.
// In a shape 216 wide the starting x of 3900 lies at 19.5. Only the first point is given: each arc
// begins where the last one ended, so a change to any radius or angle moves all bulges after it,
// and the final Z would then draw a visible straight edge. Start angles may be negative or exceed
// a turn; -11429249 is about -190.5 degrees.
#define CLOUD_OUTLINE                                                                             \
    "M 3900 14370 A 6753 9190 -11429249 7426832 A 5333 7267 -8646143 5396714 "                    \
    "A 4365 5945 -8748475 5983381 A 4857 6595 -7859164 7034504 A 5333 7273 -4722533 6541615 "     \
    "A 6775 9220 -2776035 7816140 A 5785 7867 37501 6842000 A 6752 9215 1347096 6910353 "         \
    "A 7720 10543 3974558 4542661 A 4360 5918 -16496525 8804134 A 4345 5945 -14809710 9151131 Z"
// Eleven short arcs that continue the bulges into the cloud, on the same 43200 grid as the outline
// and mostly with its radii. Each has an M of its own and no Z, so one can be changed without
// moving the others. They are open curves meant for lines alone, which is why both cloud entries
// put them in a path marked F0.
#define CLOUD_CREASES                                                                             \
    "M 4693 26177 A 4345 5945 5204520 1585770 M 6928 34899 A 4360 5918 4416628 686848 "           \
    "M 16478 39090 A 6752 9215 8257449 844866 M 28827 34751 A 6752 9215 387196 959901 "           \
    "M 34129 22954 A 5785 7867 -4217541 4255042 M 41798 15354 A 5333 7273 1819082 1665090 "       \
    "M 38324 5426 A 4857 6595 -824660 891534 M 29078 3952 A 4857 6595 -8950887 1091722 "          \
    "M 22141 4720 A 4365 5945 -9809656 1061181 M 14000 5192 A 6753 9190 -4002417 739161 "         \
    "M 4127 15789 A 6753 9190 9459261 711490"
// Finds the edge the tail leaves from. dz compares the tip's offsets from the centre, scaled to
// the shape: above zero means top or bottom, otherwise a side. For w=120, h=60 and the defaults,
// the tip is at (35, 67.5) and dz is 37.5-12.5 = 25, so (xb, yb) becomes the tip. The other three
// points fall back onto their own edges, (xt, yt) for one to (20, 0), and change nothing visible.
// The outlines can thus always visit all four. The tail's foot spans 2/12 to 5/12 of the edge, or
// 7/12 to 10/12, on the tip's side of the middle.
#define WEDGE_GUIDES                                                                              \
    "dxPos=*/ w adj1 100000;dyPos=*/ h adj2 100000;xPos=+- hc dxPos 0;yPos=+- vc dyPos 0;"        \
    "dq=*/ dxPos h w;ady=abs dyPos;adq=abs dq;dz=+- ady 0 adq;xg1=?: dxPos 7 2;xg2=?: dxPos 10 5;" \
    "x1=*/ w xg1 12;x2=*/ w xg2 12;yg1=?: dyPos 7 2;yg2=?: dyPos 10 5;y1=*/ h yg1 12;"            \
    "y2=*/ h yg2 12;t1=?: dxPos l xPos;xl=?: dz l t1;t2=?: dyPos x1 xPos;xt=?: dz t2 x1;"         \
    "t3=?: dxPos xPos r;xr=?: dz r t3;t4=?: dyPos xPos x1;xb=?: dz t4 x1;t5=?: dxPos y1 yPos;"    \
    "yl=?: dz y1 t5;t6=?: dyPos t yPos;yt=?: dz t6 t;t7=?: dxPos yPos y1;yr=?: dz y1 t7;"         \
    "t8=?: dyPos yPos b;yb=?: dz t8 b"

// The circular arrows: the band's radii, the head's reach and where the
// head's sides cut the outer (O) and inner (I) edges.
#define CIRC_RADII                                                                                \
    "a5=pin 0 adj5 25000;maxAdj1=*/ a5 2 1;a1=pin 0 adj1 maxAdj1;enAng=pin 1 adj3 21599999;"      \
    "stAng=pin 0 adj4 21599999;th=*/ ss a1 100000;thh=*/ ss a5 100000;th2=*/ th 1 2;"             \
    "rw1=+- wd2 th2 thh;rh1=+- hd2 th2 thh;rw2=+- rw1 0 th;rh2=+- rh1 0 th;rw3=+- rw2 th2 0;"      \
    "rh3=+- rh2 th2 0;wtH=sin rw3 enAng;htH=cos rh3 enAng;dxH=cat2 rw3 htH wtH;"                  \
    "dyH=sat2 rh3 htH wtH;xH=+- hc dxH 0;yH=+- vc dyH 0;rI=min rw2 rh2;u1=*/ dxH dxH 1;"          \
    "u2=*/ dyH dyH 1;u3=*/ rI rI 1;u4=+- u1 0 u3;u5=+- u2 0 u3;u6=*/ u4 u5 u1;u7=*/ u6 1 u2;"     \
    "u8=+- 1 0 u7;u9=sqrt u8;u10=*/ u4 1 dxH;u11=*/ u10 1 dyH;u12=+/ 1 u9 u11;u13=at2 1 u12;"     \
    "u14=+- u13 21600000 0;u15=?: u13 u13 u14;u16=+- u15 0 enAng;u17=+- u16 21600000 0;"          \
    "u18=?: u16 u16 u17;u19=+- u18 0 cd2;u20=+- u18 0 21600000;u21=?: u19 u20 u18;"
// The arrow's point: enAng moved on by aAng, on the middle line of the band. sin and cos are taken
// with the two radii swapped between them, and cat2 and sat2 turn the result back into a point, so
// that it lies in the true direction ptAng even when the ellipse is not a circle. With
// circularArrow's defaults, unless aAng is clamped, ptAng is 20457681+1142319 = 21600000, a full
// turn, so the tip is level with the centre on the right. The entry has to define aAng before this
// text, positive for clockwise and negative for leftCircularArrow.
#define CIRC_TIP                                                                                  \
    "ptAng=+- enAng aAng 0;wtA=sin rw3 ptAng;htA=cos rh3 ptAng;dxA=cat2 rw3 htA wtA;"             \
    "dyA=sat2 rh3 htA wtA;xA=+- hc dxA 0;yA=+- vc dyA 0;"
// The outer corner of the band's tail, at stAng on the outer ellipse rw1 by rh1. With
// stAng=10800000 the sine is 0 and the cosine -1, so dxE is -rw1 and the point lies at (hc-rw1,
// vc). leftRightCircularArrow leaves this text out, as a head sits at that end too and its outer
// arc starts at another angle, st2.
#define CIRC_END_E                                                                                \
    "wtE=sin rw1 stAng;htE=cos rh1 stAng;dxE=cat2 rw1 htE wtE;dyE=sat2 rh1 htE wtE;"              \
    "xE=+- hc dxE 0;yE=+- vc dyE 0;"
// G and B lie thh either side of H, along ptAng. The line through them is cut with the outer edge
// (F, the cut nearer G) and the inner one (C, nearer B). Each ellipse is first scaled to a circle
// of its smaller radius and the result scaled back. Example: radius 5 and points (-1,3) and (1,3)
// give DO=-6, q4=4, q8=100-36=64 and cuts (4,3) and (-4,3); the first is nearer the second point
// and is taken. max stops a negative root where the line misses, and sdyO is 1 for a level line,
// where a sign of 0 would merge both cuts.
#define CIRC_CUTS                                                                                 \
    "dxG=cos thh ptAng;dyG=sin thh ptAng;xG=+- xH dxG 0;yG=+- yH dyG 0;dxB=cos thh ptAng;"        \
    "dyB=sin thh ptAng;xB=+- xH 0 dxB;yB=+- yH 0 dyB;sx1=+- xB 0 hc;sy1=+- yB 0 vc;"              \
    "sx2=+- xG 0 hc;sy2=+- yG 0 vc;rO=min rw1 rh1;x1O=*/ sx1 rO rw1;y1O=*/ sy1 rO rh1;"           \
    "x2O=*/ sx2 rO rw1;y2O=*/ sy2 rO rh1;dxO=+- x2O 0 x1O;dyO=+- y2O 0 y1O;dO=mod dxO dyO 0;"     \
    "q1=*/ x1O y2O 1;q2=*/ x2O y1O 1;DO=+- q1 0 q2;q3=*/ rO rO 1;q4=*/ dO dO 1;q5=*/ q3 q4 1;"    \
    "q6=*/ DO DO 1;q7=+- q5 0 q6;q8=max q7 0;sdelO=sqrt q8;ndyO=*/ dyO -1 1;sdyO=?: ndyO -1 1;"  \
    "q9=*/ sdyO dxO 1;q10=*/ q9 sdelO 1;q11=*/ DO dyO 1;dxF1=+/ q11 q10 q4;q12=+- q11 0 q10;"     \
    "dxF2=*/ q12 1 q4;adyO=abs dyO;q13=*/ adyO sdelO 1;q14=*/ DO dxO -1;dyF1=+/ q14 q13 q4;"      \
    "q15=+- q14 0 q13;dyF2=*/ q15 1 q4;q16=+- x2O 0 dxF1;q17=+- x2O 0 dxF2;q18=+- y2O 0 dyF1;"    \
    "q19=+- y2O 0 dyF2;q20=mod q16 q18 0;q21=mod q17 q19 0;q22=+- q21 0 q20;dxF=?: q22 dxF1 dxF2;" \
    "dyF=?: q22 dyF1 dyF2;sdxF=*/ dxF rw1 rO;sdyF=*/ dyF rh1 rO;xF=+- hc sdxF 0;yF=+- vc sdyF 0;"  \
    "x1I=*/ sx1 rI rw2;y1I=*/ sy1 rI rh2;x2I=*/ sx2 rI rw2;y2I=*/ sy2 rI rh2;dxI=+- x2I 0 x1I;"    \
    "dyI=+- y2I 0 y1I;dI=mod dxI dyI 0;v1=*/ x1I y2I 1;v2=*/ x2I y1I 1;DI=+- v1 0 v2;"           \
    "v3=*/ rI rI 1;v4=*/ dI dI 1;v5=*/ v3 v4 1;v6=*/ DI DI 1;v7=+- v5 0 v6;v8=max v7 0;"         \
    "sdelI=sqrt v8;v9=*/ sdyO dxI 1;v10=*/ v9 sdelI 1;v11=*/ DI dyI 1;dxC1=+/ v11 v10 v4;"        \
    "v12=+- v11 0 v10;dxC2=*/ v12 1 v4;adyI=abs dyI;v13=*/ adyI sdelI 1;v14=*/ DI dxI -1;"        \
    "dyC1=+/ v14 v13 v4;v15=+- v14 0 v13;dyC2=*/ v15 1 v4;v16=+- x1I 0 dxC1;v17=+- x1I 0 dxC2;"   \
    "v18=+- y1I 0 dyC1;v19=+- y1I 0 dyC2;v20=mod v16 v18 0;v21=mod v17 v19 0;v22=+- v21 0 v20;"   \
    "dxC=?: v22 dxC1 dxC2;dyC=?: v22 dyC1 dyC2;sdxC=*/ dxC rw2 rI;sdyC=*/ dyC rh2 rI;"            \
    "xC=+- hc sdxC 0;yC=+- vc sdyC 0;"
// Keeps the head at least as wide as the band. p4 is half the distance between F and C, the band's
// width along the head's base: at 15 against thh=12, p5 is 3 and the corners move out to F and C;
// against thh=20 it is -5 and G and B stay. en2 is the direction of F, lifted by a full turn when
// it is zero or less, so the sweeps worked out from it start from a value above 0 and up to
// 21600000.
#define CIRC_HEAD_SIDES                                                                           \
    "p1=+- xF 0 xC;p2=+- yF 0 yC;p3=mod p1 p2 0;p4=*/ p3 1 2;p5=+- p4 0 thh;xGp=?: p5 xF xG;"     \
    "yGp=?: p5 yF yG;xBp=?: p5 xC xB;yBp=?: p5 yC yB;en0=at2 sdxF sdyF;en1=+- en0 21600000 0;"   \
    "en2=?: en0 en0 en1;"
// The text rectangle at 45 degrees on the band's outer ellipse, which is smaller than the shape
// because the head reaches beyond the band. Unlike the other CIRC texts it has no ';' at its end,
// so it is written last in each list.
#define CIRC_TEXT                                                                                 \
    "idx=cos rw1 2700000;idy=sin rh1 2700000;il=+- hc 0 idx;ir=+- hc idx 0;it=+- vc 0 idy;"       \
    "ib=+- vc idy 0"
// Gears: a tooth's corners where the band meets it (A, D), its flanks (E, F)
// and its top (B, C).
#define GEAR_HEAD(max2)                                                                           \
    "a1=pin 0 adj1 20000;a2=pin 0 adj2 " max2 ";th=*/ ss a1 100000;lFD=*/ ss a2 100000;"         \
    "th2=*/ th 1 2;l2=*/ lFD 1 2;l3=+- th2 l2 0;rh=+- hd2 0 th;rw=+- wd2 0 th;dr=+- rw 0 rh;"    \
    "maxr=?: dr rh rw;ha=at2 maxr l3;"
// For tooth 1 and corner A this spells aA1, ta11, ta12 and bA1: the angle ang less ha, the point
// of the band's ellipse for it, and that point's true direction from the centre. The two angles
// agree on a circle and part on a stretched shape; the arcs and GEAR_POINT use the b one. The
// arguments are turned into text by # and ##, so P has to be the bare letter A or D and ang a
// plain number, not a macro that stands for one.
#define GEAR_ANGLE(P, n, ang)                                                                     \
    "a" #P #n "=+- " #ang " " GEAR_SIGN_##P ";t" GEAR_T_##P #n "1=cos rw a" #P #n ";"            \
    "t" GEAR_T_##P #n "2=sin rh a" #P #n ";b" #P #n "=at2 t" GEAR_T_##P #n "1 t" GEAR_T_##P #n "2;"
// The last two operands of "+- ang 0 ha", so corner A lies ha before the tooth's middle. For a
// tooth at 19800000 with ha=600000 that is 19200000. As the outline runs clockwise, A is the
// corner it comes to first.
#define GEAR_SIGN_A "0 ha"
// The opposite order, "+- ang ha 0", puts corner D ha past the middle, at 20400000 in the same
// example. The arc along the band to the next tooth starts from D.
#define GEAR_SIGN_D "ha 0"
// The small letter goes into the names of the helper guides, ta11 and ta12, to keep them apart
// from those of corner D of the same tooth. It should be the same letter that GEAR_TOOTH hands to
// GEAR_POINT as p, so that a corner's helpers share one letter.
#define GEAR_T_A "a"
// Gives td11 and td12 for tooth 1. Guide names here often differ by case or one letter only, such
// as dxd1 and xD1, so the letter case has to be kept when they are copied.
#define GEAR_T_D "d"
// Places the corner on the band's ellipse in direction b, using the distance rw*rh over the root
// of (rh cos b)^2 + (rw sin b)^2. With rw=80, rh=40 and b a quarter turn, the root is 80 and the
// distance 3200/80 = 40, which is rh as it should be. It reads b from GEAR_ANGLE, so that text has
// to come first for the same corner and tooth.
#define GEAR_POINT(P, p, n)                                                                       \
    "ct" #p #n "=cos rh b" #P #n ";st" #p #n "=sin rw b" #P #n ";m" #p #n "=mod ct" #p #n " st" #p #n " 0;" \
    "n" #p #n "=*/ rw rh m" #p #n ";dx" #p #n "=cos n" #p #n " b" #P #n ";dy" #p #n "=sin n" #p #n " b" #P #n ";" \
    "x" #P #n "=+- hc dx" #p #n " 0;y" #P #n "=+- vc dy" #p #n " 0;"
// Builds the tooth on the chord from A to D. at2 is given y before x, so sin and cos of that angle
// yield the x and y parts of the direction from D to A. With A=(30,20), D=(70,20), lFD=5 and
// th=10, F is (65,20) and E (35,20); moved out square to the chord they give C=(65,10) and
// B=(35,10), a tooth narrower at its top. For teeth 1 and 2 the angle's name is a1 or a2, the
// names GEAR_HEAD uses for the clamped adjust values, so th and lFD have to be worked out before
// the first tooth.
#define GEAR_TOOTH(n, ang)                                                                        \
    GEAR_ANGLE(A, n, ang) GEAR_POINT(A, a, n) GEAR_ANGLE(D, n, ang) GEAR_POINT(D, d, n)           \
    "xAD" #n "=+- xA" #n " 0 xD" #n ";yAD" #n "=+- yA" #n " 0 yD" #n ";a" #n "=at2 yAD" #n " xAD" #n ";" \
    "dxF" #n "=sin lFD a" #n ";dyF" #n "=cos lFD a" #n ";xF" #n "=+- xD" #n " dxF" #n " 0;"       \
    "yF" #n "=+- yD" #n " dyF" #n " 0;xE" #n "=+- xA" #n " 0 dxF" #n ";yE" #n "=+- yA" #n " 0 dyF" #n ";" \
    "yC" #n "t=sin th a" #n ";xC" #n "t=cos th a" #n ";yC" #n "=+- yF" #n " yC" #n "t 0;"        \
    "xC" #n "=+- xF" #n " 0 xC" #n "t;yB" #n "=+- yE" #n " yC" #n "t 0;xB" #n "=+- xE" #n " 0 xC" #n "t;"
// The tooth at the top, square to the band.
#define GEAR_TOP(n)                                                                               \
    GEAR_ANGLE(D, n, 16200000) GEAR_POINT(D, d, n) "xA" #n "=+- hc 0 dxd" #n ";"                 \
    "xF" #n "=+- xD" #n " 0 lFD;xE" #n "=+- xA" #n " lFD 0;yC" #n "=+- yD" #n " 0 th;"

// The order of entries matters to Names alone; Find goes by hash. A typical list clamps the adjust
// values first, then works out lengths from ss, then positions. Limits such as maxAdj are on the
// scale of ss: rightArrow's maxAdj2 is 100000*w/ss, so a shape 300 by 100 lets adj2 go up to
// 300000, a head as long as the whole width. Shapes that mirror each other, such as leftArrow and
// rightArrow, are separate entries, so a change to one is not carried to the other.
const Entry kPresets[] = {
{"accentBorderCallout1", "adj1=18750 adj2=-8333 adj3=112500 adj4=-38333",
 "y1=*/ h adj1 100000;x1=*/ w adj2 100000;y2=*/ h adj3 100000;x2=*/ w adj4 100000",
 "M l t L r t L r b L l b Z|F0 M x1 t Z L x1 b|F0 M x1 y1 L x2 y2", ""},
{"accentBorderCallout2", "adj1=18750 adj2=-8333 adj3=18750 adj4=-16667 adj5=112500 adj6=-46667",
 "y1=*/ h adj1 100000;x1=*/ w adj2 100000;y2=*/ h adj3 100000;x2=*/ w adj4 100000;y3=*/ h adj5 100000;x3=*/ w adj6 100000",
 "M l t L r t L r b L l b Z|F0 M x1 t Z L x1 b|F0 M x1 y1 L x2 y2 L x3 y3", ""},
{"accentBorderCallout3", "adj1=18750 adj2=-8333 adj3=18750 adj4=-16667 adj5=100000 adj6=-16667 adj7=112963 adj8=-8333",
 "y1=*/ h adj1 100000;x1=*/ w adj2 100000;y2=*/ h adj3 100000;x2=*/ w adj4 100000;y3=*/ h adj5 100000;x3=*/ w adj6 100000;y4=*/ h adj7 100000;x4=*/ w adj8 100000",
 "M l t L r t L r b L l b Z|F0 M x1 t Z L x1 b|F0 M x1 y1 L x2 y2 L x3 y3 L x4 y4", ""},
{"accentCallout1", "adj1=18750 adj2=-8333 adj3=112500 adj4=-38333",
 "y1=*/ h adj1 100000;x1=*/ w adj2 100000;y2=*/ h adj3 100000;x2=*/ w adj4 100000",
 "S0 M l t L r t L r b L l b Z|F0 M x1 t Z L x1 b|F0 M x1 y1 L x2 y2", ""},
{"accentCallout2", "adj1=18750 adj2=-8333 adj3=18750 adj4=-16667 adj5=112500 adj6=-46667",
 "y1=*/ h adj1 100000;x1=*/ w adj2 100000;y2=*/ h adj3 100000;x2=*/ w adj4 100000;y3=*/ h adj5 100000;x3=*/ w adj6 100000",
 "S0 M l t L r t L r b L l b Z|F0 M x1 t Z L x1 b|F0 M x1 y1 L x2 y2 L x3 y3", ""},
{"accentCallout3", "adj1=18750 adj2=-8333 adj3=18750 adj4=-16667 adj5=100000 adj6=-16667 adj7=112963 adj8=-8333",
 "y1=*/ h adj1 100000;x1=*/ w adj2 100000;y2=*/ h adj3 100000;x2=*/ w adj4 100000;y3=*/ h adj5 100000;x3=*/ w adj6 100000;y4=*/ h adj7 100000;x4=*/ w adj8 100000",
 "S0 M l t L r t L r b L l b Z|F0 M x1 t Z L x1 b|F0 M x1 y1 L x2 y2 L x3 y3 L x4 y4", ""},
{"actionButtonBackPrevious", "", AB_GUIDES,
 "S0 " BOX " M g11 vc L g12 g9 L g12 g10 Z|S0 Fd M g11 vc L g12 g9 L g12 g10 Z|F0 M g11 vc L g12 g9 L g12 g10 Z|F0 " BOX, ""},
{"actionButtonBeginning", "", AB_GUIDES ";g13=*/ ss 3 4;g14=*/ g13 1 8;g15=*/ g13 1 4;g16=+- g11 g14 0;g17=+- g11 g15 0",
 "S0 " BOX " M g17 vc L g12 g9 L g12 g10 Z M g16 g9 L g11 g9 L g11 g10 L g16 g10 Z|S0 Fd M g17 vc L g12 g9 L g12 g10 Z M g16 g9 L g11 g9 L g11 g10 L g16 g10 Z|F0 M g17 vc L g12 g9 L g12 g10 Z M g16 g9 L g16 g10 L g11 g10 L g11 g9 Z|F0 " BOX, ""},
{"actionButtonBlank", "", "", BOX, ""},
{"actionButtonDocument", "", "dx2=*/ ss 3 8;g9=+- vc 0 dx2;g10=+- vc dx2 0;dx1=*/ ss 9 32;g11=+- hc 0 dx1;g12=+- hc dx1 0;g13=*/ ss 3 16;g14=+- g12 0 g13;g15=+- g9 g13 0",
 "S0 " BOX " M g11 g9 L g14 g9 L g12 g15 L g12 g10 L g11 g10 Z|S0 FD M g11 g9 L g14 g9 L g14 g15 L g12 g15 L g12 g10 L g11 g10 Z|S0 Fd M g14 g9 L g14 g15 L g12 g15 Z|F0 M g11 g9 L g14 g9 L g12 g15 L g12 g10 L g11 g10 Z M g12 g15 L g14 g15 L g14 g9|F0 " BOX, ""},
{"actionButtonEnd", "", AB_GUIDES ";g13=*/ ss 3 4;g14=*/ g13 3 4;g15=*/ g13 7 8;g16=+- g11 g14 0;g17=+- g11 g15 0",
 "S0 " BOX " M g16 vc L g11 g9 L g11 g10 Z M g17 g9 L g12 g9 L g12 g10 L g17 g10 Z|S0 Fd M g16 vc L g11 g9 L g11 g10 Z M g17 g9 L g12 g9 L g12 g10 L g17 g10 Z|F0 M g16 vc L g11 g10 L g11 g9 Z M g17 g9 L g12 g9 L g12 g10 L g17 g10 Z|F0 " BOX, ""},
{"actionButtonForwardNext", "", AB_GUIDES,
 "S0 " BOX " M g12 vc L g11 g9 L g11 g10 Z|S0 Fd M g12 vc L g11 g9 L g11 g10 Z|F0 M g12 vc L g11 g10 L g11 g9 Z|F0 " BOX, ""},
{"actionButtonHelp", "", "dx2=*/ ss 3 8;g9=+- vc 0 dx2;g11=+- hc 0 dx2;g13=*/ ss 3 4;g14=*/ g13 1 7;g15=*/ g13 3 14;g16=*/ g13 2 7;g19=*/ g13 3 7;g20=*/ g13 4 7;g21=*/ g13 17 28;g23=*/ g13 21 28;g24=*/ g13 11 14;g27=+- g9 g16 0;g29=+- g9 g21 0;g30=+- g9 g23 0;g31=+- g9 g24 0;g33=+- g11 g15 0;g36=+- g11 g19 0;g37=+- g11 g20 0;g41=*/ g13 1 14;g42=*/ g13 3 28",
 "S0 " BOX " " HELP_ICON "|S0 Fd " HELP_ICON "|F0 " HELP_ICON "|F0 " BOX, ""},
{"actionButtonHome", "", AB_GUIDES ";g13=*/ ss 3 4;g14=*/ g13 1 16;g15=*/ g13 1 8;g16=*/ g13 3 16;g17=*/ g13 5 16;g18=*/ g13 7 16;g19=*/ g13 9 16;g20=*/ g13 11 16;g21=*/ g13 3 4;g22=*/ g13 13 16;g23=*/ g13 7 8;g24=+- g9 g14 0;g25=+- g9 g16 0;g26=+- g9 g17 0;g27=+- g9 g21 0;g28=+- g11 g15 0;g29=+- g11 g18 0;g30=+- g11 g19 0;g31=+- g11 g20 0;g32=+- g11 g22 0;g33=+- g11 g23 0",
 "S0 " BOX " M hc g9 L g11 vc L g28 vc L g28 g10 L g33 g10 L g33 vc L g12 vc L g32 g26 L g32 g24 L g31 g24 L g31 g25 Z"
 "|S0 FD M g32 g26 L g32 g24 L g31 g24 L g31 g25 Z M g28 vc L g28 g10 L g29 g10 L g29 g27 L g30 g27 L g30 g10 L g33 g10 L g33 vc Z"
 "|S0 Fd M hc g9 L g11 vc L g12 vc Z M g29 g27 L g30 g27 L g30 g10 L g29 g10 Z"
 "|F0 M hc g9 L g31 g25 L g31 g24 L g32 g24 L g32 g26 L g12 vc L g33 vc L g33 g10 L g28 g10 L g28 vc L g11 vc Z M g31 g25 L g32 g26 M g33 vc L g28 vc M g29 g10 L g29 g27 L g30 g27 L g30 g10|F0 " BOX, ""},
{"actionButtonInformation", "", "dx2=*/ ss 3 8;g9=+- vc 0 dx2;g11=+- hc 0 dx2;g13=*/ ss 3 4;g14=*/ g13 1 32;g17=*/ g13 5 16;g18=*/ g13 3 8;g19=*/ g13 13 32;g20=*/ g13 19 32;g22=*/ g13 11 16;g23=*/ g13 13 16;g24=*/ g13 7 8;g25=+- g9 g14 0;g28=+- g9 g17 0;g29=+- g9 g18 0;g30=+- g9 g23 0;g31=+- g9 g24 0;g32=+- g11 g17 0;g34=+- g11 g19 0;g35=+- g11 g20 0;g37=+- g11 g22 0;g38=*/ g13 3 32",
 "S0 " BOX " M hc g9 A dx2 dx2 3cd4 21600000 Z"
 "|S0 Fd M hc g9 A dx2 dx2 3cd4 21600000 Z M hc g25 A g38 g38 3cd4 21600000 M g32 g28 L g32 g29 L g34 g29 L g34 g30 L g32 g30 L g32 g31 L g37 g31 L g37 g30 L g35 g30 L g35 g28 Z"
 "|S0 Fl M hc g25 A g38 g38 3cd4 21600000 M g32 g28 L g35 g28 L g35 g30 L g37 g30 L g37 g31 L g32 g31 L g32 g30 L g34 g30 L g34 g29 L g32 g29 Z"
 "|F0 M hc g9 A dx2 dx2 3cd4 21600000 Z M hc g25 A g38 g38 3cd4 21600000 M g32 g28 L g35 g28 L g35 g30 L g37 g30 L g37 g31 L g32 g31 L g32 g30 L g34 g30 L g34 g29 L g32 g29 Z|F0 " BOX, ""},
{"actionButtonMovie", "", AB_GUIDES ";g13=*/ ss 3 4;g14=*/ g13 1455 21600;g15=*/ g13 1905 21600;g16=*/ g13 2325 21600;g17=*/ g13 16155 21600;g18=*/ g13 17010 21600;g19=*/ g13 19335 21600;g20=*/ g13 19725 21600;g21=*/ g13 20595 21600;g22=*/ g13 5280 21600;g23=*/ g13 5730 21600;g24=*/ g13 6630 21600;g25=*/ g13 7492 21600;g26=*/ g13 9067 21600;g27=*/ g13 9555 21600;g28=*/ g13 13342 21600;g29=*/ g13 14580 21600;g30=*/ g13 15592 21600;g31=+- g11 g14 0;g32=+- g11 g15 0;g33=+- g11 g16 0;g34=+- g11 g17 0;g35=+- g11 g18 0;g36=+- g11 g19 0;g37=+- g11 g20 0;g38=+- g11 g21 0;g39=+- g9 g22 0;g40=+- g9 g23 0;g41=+- g9 g24 0;g42=+- g9 g25 0;g43=+- g9 g26 0;g44=+- g9 g27 0;g45=+- g9 g28 0;g46=+- g9 g29 0;g47=+- g9 g30 0",
 AB("M g11 g39 L g11 g44 L g31 g44 L g32 g43 L g33 g43 L g33 g47 L g35 g47 L g35 g45 L g36 g45 L g38 g46 L g12 g46 L g12 g41 L g38 g41 L g37 g42 L g35 g42 L g35 g41 L g34 g40 L g32 g40 L g31 g39 Z"), ""},
{"actionButtonReturn", "", AB_GUIDES ";g13=*/ ss 3 4;g14=*/ g13 7 8;g15=*/ g13 3 4;g16=*/ g13 5 8;g17=*/ g13 3 8;g18=*/ g13 1 4;g19=+- g9 g15 0;g20=+- g9 g16 0;g21=+- g9 g18 0;g22=+- g11 g14 0;g23=+- g11 g15 0;g24=+- g11 g16 0;g25=+- g11 g17 0;g26=+- g11 g18 0;g27=*/ g13 1 8",
 AB("M g12 g21 L g23 g9 L hc g21 L g24 g21 L g24 g20 A g27 g27 0 cd4 L g25 g19 A g27 g27 cd4 cd4 L g26 g21 L g11 g21 L g11 g20 A g17 g17 cd2 -5400000 L hc g10 A g17 g17 cd4 -5400000 L g22 g21 Z"), ""},
{"actionButtonSound", "", AB_GUIDES ";g13=*/ ss 3 4;g14=*/ g13 1 8;g15=*/ g13 5 16;g16=*/ g13 5 8;g17=*/ g13 11 16;g18=*/ g13 3 4;g19=*/ g13 7 8;g20=+- g9 g14 0;g21=+- g9 g15 0;g22=+- g9 g17 0;g23=+- g9 g19 0;g24=+- g11 g15 0;g25=+- g11 g16 0;g26=+- g11 g18 0",
 "S0 " BOX " M g11 g21 L g11 g22 L g24 g22 L g25 g10 L g25 g9 L g24 g21 Z|S0 Fd M g11 g21 L g11 g22 L g24 g22 L g25 g10 L g25 g9 L g24 g21 Z"
 "|F0 M g11 g21 L g24 g21 L g25 g9 L g25 g10 L g24 g22 L g11 g22 Z M g26 g21 L g12 g20 M g26 vc L g12 vc M g26 g22 L g12 g23|F0 " BOX, ""},
{"arc", "adj1=16200000 adj2=0",
 "stAng=pin 0 adj1 21599999;enAng=pin 0 adj2 21599999;sw11=+- enAng 0 stAng;sw12=+- sw11 21600000 0;swAng=?: sw11 sw11 sw12;wt1=sin wd2 stAng;ht1=cos hd2 stAng;dx1=cat2 wd2 ht1 wt1;dy1=sat2 hd2 ht1 wt1;wt2=sin wd2 enAng;ht2=cos hd2 enAng;dx2=cat2 wd2 ht2 wt2;dy2=sat2 hd2 ht2 wt2;x1=+- hc dx1 0;y1=+- vc dy1 0;x2=+- hc dx2 0;y2=+- vc dy2 0;sw0=+- 21600000 0 stAng;da1=+- swAng 0 sw0;g1=max x1 x2;ir=?: da1 r g1;sw1=+- cd4 0 stAng;sw2=+- 27000000 0 stAng;sw3=?: sw1 sw1 sw2;da2=+- swAng 0 sw3;g5=max y1 y2;ib=?: da2 b g5;sw4=+- cd2 0 stAng;sw5=+- 32400000 0 stAng;sw6=?: sw4 sw4 sw5;da3=+- swAng 0 sw6;g9=min x1 x2;il=?: da3 l g9;sw7=+- 3cd4 0 stAng;sw8=+- 37800000 0 stAng;sw9=?: sw7 sw7 sw8;da4=+- swAng 0 sw9;g13=min y1 y2;it=?: da4 t g13",
 "S0 M x1 y1 A wd2 hd2 stAng swAng L hc vc Z|F0 M x1 y1 A wd2 hd2 stAng swAng", "il it ir ib"},
{"bentArrow", "adj1=25000 adj2=25000 adj3=25000 adj4=43750",
 "a2=pin 0 adj2 50000;maxAdj1=*/ a2 2 1;a1=pin 0 adj1 maxAdj1;a3=pin 0 adj3 50000;th=*/ ss a1 100000;aw2=*/ ss a2 100000;th2=*/ th 1 2;dh2=+- aw2 0 th2;ah=*/ ss a3 100000;bw=+- r 0 ah;bh=+- b 0 dh2;bs=min bw bh;maxAdj4=*/ 100000 bs ss;a4=pin 0 adj4 maxAdj4;bd=*/ ss a4 100000;bd3=+- bd 0 th;bd2=max bd3 0;x3=+- th bd2 0;x4=+- r 0 ah;y3=+- dh2 th 0;y4=+- y3 dh2 0;y5=+- dh2 bd 0;y6=+- y3 bd2 0",
 "M l b L l y5 A bd bd cd2 cd4 L x4 dh2 L x4 t L r aw2 L x4 y4 L x4 y3 L x3 y3 A bd2 bd2 3cd4 -5400000 L th b Z", ""},
{"bentConnector2", "", "", "F0 M l t L r t L r b", ""},
{"bentConnector3", "adj1=50000", "x1=*/ w adj1 100000", "F0 M l t L x1 t L x1 b L r b", ""},
{"bentConnector4", "adj1=50000 adj2=50000", "x1=*/ w adj1 100000;x2=+/ x1 r 2;y2=*/ h adj2 100000;y1=+/ t y2 2",
 "F0 M l t L x1 t L x1 y2 L r y2 L r b", ""},
{"bentConnector5", "adj1=50000 adj2=50000 adj3=50000", "x1=*/ w adj1 100000;x3=*/ w adj3 100000;x2=+/ x1 x3 2;y2=*/ h adj2 100000;y1=+/ t y2 2;y3=+/ b y2 2",
 "F0 M l t L x1 t L x1 y2 L x3 y2 L x3 b L r b", ""},
{"bentUpArrow", "adj1=25000 adj2=25000 adj3=25000",
 "a1=pin 0 adj1 50000;a2=pin 0 adj2 50000;a3=pin 0 adj3 50000;y1=*/ ss a3 100000;dx1=*/ ss a2 50000;x1=+- r 0 dx1;dx3=*/ ss a2 100000;x3=+- r 0 dx3;dx2=*/ ss a1 200000;x2=+- x3 0 dx2;x4=+- x3 dx2 0;dy2=*/ ss a1 100000;y2=+- b 0 dy2",
 "M l y2 L x2 y2 L x2 y1 L x1 y1 L x3 t L r y1 L x4 y1 L x4 b L l b Z", "l y2 x4 b"},
{"bevel", "adj=12500", "a=pin 0 adj 50000;x1=*/ ss a 100000;x2=+- r 0 x1;y2=+- b 0 x1",
 "S0 M x1 x1 L x2 x1 L x2 y2 L x1 y2 Z|S0 FL M l t L r t L x2 x1 L x1 x1 Z|S0 FD M l b L x1 y2 L x2 y2 L r b Z|S0 Fl M l t L x1 x1 L x1 y2 L l b Z|S0 Fd M r t L r b L x2 y2 L x2 x1 Z"
 "|F0 " BOX " M x1 x1 L x2 x1 L x2 y2 L x1 y2 Z M l t L x1 x1 M l b L x1 y2 M r t L x2 x1 M r b L x2 y2", "x1 x1 x2 y2"},
{"blockArc", "adj1=10800000 adj2=0 adj3=25000",
 "stAng=pin 0 adj1 21599999;istAng=pin 0 adj2 21599999;a3=pin 0 adj3 50000;sw11=+- istAng 0 stAng;sw12=+- sw11 21600000 0;swAng=?: sw11 sw11 sw12;iswAng=+- 0 0 swAng;wt1=sin wd2 stAng;ht1=cos hd2 stAng;wt3=sin wd2 istAng;ht3=cos hd2 istAng;dx1=cat2 wd2 ht1 wt1;dy1=sat2 hd2 ht1 wt1;dx3=cat2 wd2 ht3 wt3;dy3=sat2 hd2 ht3 wt3;x1=+- hc dx1 0;y1=+- vc dy1 0;x3=+- hc dx3 0;y3=+- vc dy3 0;dr=*/ ss a3 100000;iwd2=+- wd2 0 dr;ihd2=+- hd2 0 dr;wt2=sin iwd2 istAng;ht2=cos ihd2 istAng;wt4=sin iwd2 stAng;ht4=cos ihd2 stAng;dx2=cat2 iwd2 ht2 wt2;dy2=sat2 ihd2 ht2 wt2;dx4=cat2 iwd2 ht4 wt4;dy4=sat2 ihd2 ht4 wt4;x2=+- hc dx2 0;y2=+- vc dy2 0;x4=+- hc dx4 0;y4=+- vc dy4 0;"
 "sw0=+- 21600000 0 stAng;da1=+- swAng 0 sw0;g1=max x1 x2;g2=max x3 x4;g3=max g1 g2;ir=?: da1 r g3;sw1=+- cd4 0 stAng;sw2=+- 27000000 0 stAng;sw3=?: sw1 sw1 sw2;da2=+- swAng 0 sw3;g5=max y1 y2;g6=max y3 y4;g7=max g5 g6;ib=?: da2 b g7;sw4=+- cd2 0 stAng;sw5=+- 32400000 0 stAng;sw6=?: sw4 sw4 sw5;da3=+- swAng 0 sw6;g9=min x1 x2;g10=min x3 x4;g11=min g9 g10;il=?: da3 l g11;sw7=+- 3cd4 0 stAng;sw8=+- 37800000 0 stAng;sw9=?: sw7 sw7 sw8;da4=+- swAng 0 sw9;g13=min y1 y2;g14=min y3 y4;g15=min g13 g14;it=?: da4 t g15",
 "M x1 y1 A wd2 hd2 stAng swAng L x2 y2 A iwd2 ihd2 istAng iswAng Z", "il it ir ib"},
{"borderCallout1", "adj1=18750 adj2=-8333 adj3=112500 adj4=-38333", CALLOUT2_GUIDES,
 BOX "|F0 M x1 y1 L x2 y2", ""},
{"borderCallout2", "adj1=18750 adj2=-8333 adj3=18750 adj4=-16667 adj5=112500 adj6=-46667", CALLOUT3_GUIDES,
 BOX "|F0 M x1 y1 L x2 y2 L x3 y3", ""},
{"borderCallout3", "adj1=18750 adj2=-8333 adj3=18750 adj4=-16667 adj5=100000 adj6=-16667 adj7=112963 adj8=-8333", CALLOUT4_GUIDES,
 BOX "|F0 M x1 y1 L x2 y2 L x3 y3 L x4 y4", ""},
{"bracePair", "adj=8333",
 "a=pin 0 adj 25000;x1=*/ ss a 100000;x2=*/ ss a 50000;x3=+- r 0 x2;x4=+- r 0 x1;y2=+- vc 0 x1;y3=+- vc x1 0;y4=+- b 0 x1;it=*/ x1 29289 100000;il=+- x1 it 0;ir=+- r 0 il;ib=+- b 0 it",
 "S0 M x2 b A x1 x1 cd4 cd4 L x1 y3 A x1 x1 0 -5400000 A x1 x1 cd4 -5400000 L x1 x1 A x1 x1 cd2 cd4 L x3 t A x1 x1 3cd4 cd4 L x4 y2 A x1 x1 cd2 -5400000 A x1 x1 3cd4 -5400000 L x4 y4 A x1 x1 0 cd4 Z"
 "|F0 M x2 b A x1 x1 cd4 cd4 L x1 y3 A x1 x1 0 -5400000 A x1 x1 cd4 -5400000 L x1 x1 A x1 x1 cd2 cd4 M x3 t A x1 x1 3cd4 cd4 L x4 y2 A x1 x1 cd2 -5400000 A x1 x1 3cd4 -5400000 L x4 y4 A x1 x1 0 cd4", "il il ir ib"},
{"bracketPair", "adj=16667",
 "a=pin 0 adj 50000;x1=*/ ss a 100000;x2=+- r 0 x1;y2=+- b 0 x1;il=*/ x1 29289 100000;ir=+- r 0 il;ib=+- b 0 il",
 "S0 M l x1 A x1 x1 cd2 cd4 L x2 t A x1 x1 3cd4 cd4 L r y2 A x1 x1 0 cd4 L x1 b A x1 x1 cd4 cd4 Z"
 "|F0 M x1 b A x1 x1 cd4 cd4 L l x1 A x1 x1 cd2 cd4 M x2 t A x1 x1 3cd4 cd4 L r y2 A x1 x1 0 cd4", "il il ir ib"},
{"callout1", "adj1=18750 adj2=-8333 adj3=112500 adj4=-38333", CALLOUT2_GUIDES,
 "S0 " BOX "|F0 M x1 y1 L x2 y2", ""},
{"callout2", "adj1=18750 adj2=-8333 adj3=18750 adj4=-16667 adj5=112500 adj6=-46667", CALLOUT3_GUIDES,
 "S0 " BOX "|F0 M x1 y1 L x2 y2 L x3 y3", ""},
{"callout3", "adj1=18750 adj2=-8333 adj3=18750 adj4=-16667 adj5=100000 adj6=-16667 adj7=112963 adj8=-8333", CALLOUT4_GUIDES,
 "S0 " BOX "|F0 M x1 y1 L x2 y2 L x3 y3 L x4 y4", ""},
{"can", "adj=25000", "maxAdj=*/ 50000 h ss;a=pin 0 adj maxAdj;y1=*/ ss a 200000;y2=+- y1 y1 0;y3=+- b 0 y1",
 "S0 M l y1 A wd2 y1 cd2 -10800000 L r y3 A wd2 y1 0 cd2 Z|S0 Fl M l y1 A wd2 y1 cd2 cd2 A wd2 y1 0 cd2 Z"
 "|F0 M r y1 A wd2 y1 0 cd2 A wd2 y1 cd2 cd2 L r y3 A wd2 y1 0 cd2 L l y1", "l y2 r y3"},
// The chart marks fill their box first so their lines stay on top.
{"chartPlus", "", "", "W10 H10 S0 M 0 0 L 0 10 L 10 10 L 10 0 Z|W10 H10 F0 M 5 0 L 5 10 M 0 5 L 10 5", ""},
{"chartStar", "", "", "W10 H10 S0 M 0 0 L 0 10 L 10 10 L 10 0 Z|W10 H10 F0 M 0 0 L 10 10 M 0 10 L 10 0 M 5 0 L 5 10", ""},
{"chartX", "", "", "W10 H10 S0 M 0 0 L 0 10 L 10 10 L 10 0 Z|W10 H10 F0 M 0 0 L 10 10 M 0 10 L 10 0", ""},
{"chevron", "adj=50000", "maxAdj=*/ 100000 w ss;a=pin 0 adj maxAdj;x1=*/ ss a 100000;x2=+- r 0 x1;x3=*/ x2 1 2;dx=+- x2 0 x1;il=?: dx x1 l;ir=?: dx x2 r",
 "M l t L x2 t L r vc L x2 b L l b L x1 vc Z", "il t ir b"},
{"chord", "adj1=2700000 adj2=16200000",
 "stAng=pin 0 adj1 21599999;enAng=pin 0 adj2 21599999;sw1=+- enAng 0 stAng;sw2=+- sw1 21600000 0;swAng=?: sw1 sw1 sw2;wt1=sin wd2 stAng;ht1=cos hd2 stAng;dx1=cat2 wd2 ht1 wt1;dy1=sat2 hd2 ht1 wt1;wt2=sin wd2 enAng;ht2=cos hd2 enAng;dx2=cat2 wd2 ht2 wt2;dy2=sat2 hd2 ht2 wt2;x1=+- hc dx1 0;y1=+- vc dy1 0;x2=+- hc dx2 0;y2=+- vc dy2 0;idx=cos wd2 2700000;idy=sin hd2 2700000;il=+- hc 0 idx;ir=+- hc idx 0;it=+- vc 0 idy;ib=+- vc idy 0",
 "M x1 y1 A wd2 hd2 stAng swAng Z", "il it ir ib"},
{"circularArrow", "adj1=12500 adj2=1142319 adj3=20457681 adj4=10800000 adj5=12500",
 CIRC_RADII "maxAng=abs u21;aAng=pin 0 adj2 maxAng;" CIRC_TIP CIRC_END_E CIRC_CUTS
 "ist0=at2 sdxC sdyC;ist1=+- ist0 21600000 0;istAng=?: ist0 ist0 ist1;isw1=+- stAng 0 istAng;isw2=+- isw1 0 21600000;iswAng=?: isw1 isw2 isw1;"
 CIRC_HEAD_SIDES "sw0=+- en2 0 stAng;sw1=+- sw0 21600000 0;swAng=?: sw0 sw0 sw1;" CIRC_TEXT,
 "M xE yE A rw1 rh1 stAng swAng L xGp yGp L xA yA L xBp yBp L xC yC A rw2 rh2 istAng iswAng Z", "il it ir ib"},
{"cloud", "", CLOUD_GUIDES, "W43200 H43200 " CLOUD_OUTLINE "|W43200 H43200 F0 " CLOUD_CREASES, "il it ir ib"},
{"cloudCallout", "adj1=-20833 adj2=62500",
 "dxPos=*/ w adj1 100000;dyPos=*/ h adj2 100000;xPos=+- hc dxPos 0;yPos=+- vc dyPos 0;ht=cat2 hd2 dxPos dyPos;wt=sat2 wd2 dxPos dyPos;g2=cat2 wd2 ht wt;g3=sat2 hd2 ht wt;g4=+- hc g2 0;g5=+- vc g3 0;g6=+- g4 0 xPos;g7=+- g5 0 yPos;g8=mod g6 g7 0;g9=*/ ss 6600 21600;g10=+- g8 0 g9;g11=*/ g10 1 3;g12=*/ ss 1800 21600;g13=+- g11 g12 0;g14=*/ g13 g6 g8;g15=*/ g13 g7 g8;g16=+- g14 xPos 0;g17=+- g15 yPos 0;g18=*/ ss 4800 21600;g19=*/ g11 2 1;g20=+- g18 g19 0;g21=*/ g20 g6 g8;g22=*/ g20 g7 g8;g23=+- g21 xPos 0;g24=+- g22 yPos 0;g25=*/ ss 1200 21600;g26=*/ ss 600 21600;x23=+- xPos g26 0;x24=+- g16 g25 0;x25=+- g23 g12 0;" CLOUD_GUIDES,
 "W43200 H43200 " CLOUD_OUTLINE "|M x23 yPos A g26 g26 0 21600000 Z|M x24 g17 A g25 g25 0 21600000 Z|M x25 g24 A g12 g12 0 21600000 Z|W43200 H43200 F0 " CLOUD_CREASES, "il it ir ib"},
{"corner", "adj1=50000 adj2=50000",
 "maxAdj1=*/ 100000 h ss;maxAdj2=*/ 100000 w ss;a1=pin 0 adj1 maxAdj1;a2=pin 0 adj2 maxAdj2;x1=*/ ss a2 100000;dy1=*/ ss a1 100000;y1=+- b 0 dy1;d=+- w 0 h;it=?: d y1 t;ir=?: d r x1",
 "M l t L x1 t L x1 y1 L r y1 L r b L l b Z", "l it ir b"},
{"cornerTabs", "", "md=mod w h 0;dx=*/ 1 md 20;y1=+- 0 b dx;x1=+- 0 r dx",
 "M l t L dx t L l dx Z|M l y1 L dx b L l b Z|M x1 t L r t L r dx Z|M r y1 L r b L x1 b Z", "dx dx x1 y1"},
{"cube", "adj=25000", "a=pin 0 adj 100000;y1=*/ ss a 100000;y4=+- b 0 y1;y2=*/ y4 1 2;y3=+/ y1 b 2;x4=+- r 0 y1;x2=*/ x4 1 2;x3=+/ y1 r 2",
 "S0 M l y1 L x4 y1 L x4 b L l b Z|S0 FD M x4 y1 L r t L r y4 L x4 b Z|S0 FL M l y1 L y1 t L r t L x4 y1 Z"
 "|F0 M l y1 L y1 t L r t L r y4 L x4 b L l b Z M l y1 L x4 y1 L r t M x4 y1 L x4 b", "l y1 x4 b"},
{"curvedConnector2", "", "", "F0 M l t C wd2 t r hd2 r b", ""},
{"curvedConnector3", "adj1=50000", "x2=*/ w adj1 100000;x1=+/ l x2 2;x3=+/ r x2 2;y3=*/ h 3 4",
 "F0 M l t C x1 t x2 hd4 x2 vc C x2 y3 x3 b r b", ""},
{"curvedConnector4", "adj1=50000 adj2=50000", "x2=*/ w adj1 100000;x1=+/ l x2 2;x3=+/ r x2 2;x4=+/ x2 x3 2;x5=+/ x3 r 2;y4=*/ h adj2 100000;y1=+/ t y4 2;y2=+/ t y1 2;y3=+/ y1 y4 2;y5=+/ b y4 2",
 "F0 M l t C x1 t x2 y2 x2 y1 C x2 y3 x4 y4 x3 y4 C x5 y4 r y5 r b", ""},
{"curvedConnector5", "adj1=50000 adj2=50000 adj3=50000", "x3=*/ w adj1 100000;x6=*/ w adj3 100000;x1=+/ x3 x6 2;x2=+/ l x3 2;x4=+/ x3 x1 2;x5=+/ x6 x1 2;x7=+/ x6 r 2;y4=*/ h adj2 100000;y1=+/ t y4 2;y2=+/ t y1 2;y3=+/ y1 y4 2;y5=+/ b y4 2;y6=+/ y5 y4 2;y7=+/ y5 b 2",
 "F0 M l t C x2 t x3 y2 x3 y1 C x3 y3 x4 y4 x1 y4 C x5 y4 x6 y6 x6 y5 C x6 y7 x7 b r b", ""},
{"curvedDownArrow", "adj1=25000 adj2=50000 adj3=25000",
 "maxAdj2=*/ 50000 w ss;a2=pin 0 adj2 maxAdj2;a1=pin 0 adj1 100000;th=*/ ss a1 100000;aw=*/ ss a2 100000;q1=+/ th aw 4;wR=+- wd2 0 q1;q7=*/ wR 2 1;q8=*/ q7 q7 1;q9=*/ th th 1;q10=+- q8 0 q9;q11=sqrt q10;idy=*/ q11 h q7;maxAdj3=*/ 100000 idy ss;a3=pin 0 adj3 maxAdj3;ah=*/ ss adj3 100000;x3=+- wR th 0;q2=*/ h h 1;q3=*/ ah ah 1;q4=+- q2 0 q3;q5=sqrt q4;dx=*/ q5 wR h;x5=+- wR dx 0;x7=+- x3 dx 0;q6=+- aw 0 th;dh=*/ q6 1 2;x4=+- x5 0 dh;x8=+- x7 dh 0;aw2=*/ aw 1 2;x6=+- r 0 aw2;y1=+- b 0 ah;swAng=at2 ah dx;mswAng=+- 0 0 swAng;iy=+- b 0 idy;ix=+/ wR x3 2;q12=*/ th 1 2;dang2=at2 idy q12;stAng=+- 3cd4 swAng 0;stAng2=+- 3cd4 0 dang2;swAng2=+- dang2 0 cd4;swAng3=+- cd4 dang2 0",
 "S0 M x6 b L x4 y1 L x5 y1 A wR h stAng mswAng L x3 t A wR h 3cd4 swAng L x8 y1 Z|S0 FD M ix iy A wR h stAng2 swAng2 L l b A wR h cd2 swAng3 Z"
 "|F0 M ix iy A wR h stAng2 swAng2 L l b A wR h cd2 cd4 L x3 t A wR h 3cd4 swAng L x8 y1 L x6 b L x4 y1 L x5 y1 A wR h stAng mswAng", ""},
{"curvedLeftArrow", "adj1=25000 adj2=50000 adj3=25000",
 "maxAdj2=*/ 50000 h ss;a2=pin 0 adj2 maxAdj2;a1=pin 0 adj1 a2;th=*/ ss a1 100000;aw=*/ ss a2 100000;q1=+/ th aw 4;hR=+- hd2 0 q1;q7=*/ hR 2 1;q8=*/ q7 q7 1;q9=*/ th th 1;q10=+- q8 0 q9;q11=sqrt q10;idx=*/ q11 w q7;maxAdj3=*/ 100000 idx ss;a3=pin 0 adj3 maxAdj3;ah=*/ ss a3 100000;y3=+- hR th 0;q2=*/ w w 1;q3=*/ ah ah 1;q4=+- q2 0 q3;q5=sqrt q4;dy=*/ q5 hR w;y5=+- hR dy 0;y7=+- y3 dy 0;q6=+- aw 0 th;dh=*/ q6 1 2;y4=+- y5 0 dh;y8=+- y7 dh 0;aw2=*/ aw 1 2;y6=+- b 0 aw2;x1=+- l ah 0;swAng=at2 ah dy;mswAng=+- 0 0 swAng;ix=+- l idx 0;iy=+/ hR y3 2;q12=*/ th 1 2;dang2=at2 idx q12;swAng2=+- dang2 0 swAng;swAng3=+- swAng dang2 0;stAng3=+- 0 0 dang2",
 "S0 M l y6 L x1 y4 L x1 y5 A w hR swAng swAng2 A w hR stAng3 swAng3 L x1 y8 Z|S0 FD M r y3 A w hR 0 -5400000 L l t A w hR 3cd4 cd4 Z"
 "|F0 M r y3 A w hR 0 -5400000 L l t A w hR 3cd4 cd4 L r y3 A w hR 0 swAng L x1 y8 L l y6 L x1 y4 L x1 y5 A w hR swAng swAng2", ""},
{"curvedRightArrow", "adj1=25000 adj2=50000 adj3=25000",
 "maxAdj2=*/ 50000 h ss;a2=pin 0 adj2 maxAdj2;a1=pin 0 adj1 a2;th=*/ ss a1 100000;aw=*/ ss a2 100000;q1=+/ th aw 4;hR=+- hd2 0 q1;q7=*/ hR 2 1;q8=*/ q7 q7 1;q9=*/ th th 1;q10=+- q8 0 q9;q11=sqrt q10;idx=*/ q11 w q7;maxAdj3=*/ 100000 idx ss;a3=pin 0 adj3 maxAdj3;ah=*/ ss a3 100000;y3=+- hR th 0;q2=*/ w w 1;q3=*/ ah ah 1;q4=+- q2 0 q3;q5=sqrt q4;dy=*/ q5 hR w;y5=+- hR dy 0;y7=+- y3 dy 0;q6=+- aw 0 th;dh=*/ q6 1 2;y4=+- y5 0 dh;y8=+- y7 dh 0;aw2=*/ aw 1 2;y6=+- b 0 aw2;x1=+- r 0 ah;swAng=at2 ah dy;stAng=+- cd2 0 swAng;mswAng=+- 0 0 swAng;ix=+- r 0 idx;iy=+/ hR y3 2;q12=*/ th 1 2;dang2=at2 idx q12;swAng2=+- dang2 0 cd4;swAng3=+- cd4 dang2 0;stAng3=+- cd2 0 dang2",
 "S0 M l hR A w hR cd2 mswAng L x1 y4 L r y6 L x1 y8 L x1 y7 A w hR stAng swAng Z|S0 FD M r th A w hR 3cd4 swAng2 A w hR stAng3 swAng3 Z"
 "|F0 M l hR A w hR cd2 mswAng L x1 y4 L r y6 L x1 y8 L x1 y7 A w hR stAng swAng L l hR A w hR cd2 cd4 L r th A w hR 3cd4 swAng2", ""},
{"curvedUpArrow", "adj1=25000 adj2=50000 adj3=25000",
 "maxAdj2=*/ 50000 w ss;a2=pin 0 adj2 maxAdj2;a1=pin 0 adj1 100000;th=*/ ss a1 100000;aw=*/ ss a2 100000;q1=+/ th aw 4;wR=+- wd2 0 q1;q7=*/ wR 2 1;q8=*/ q7 q7 1;q9=*/ th th 1;q10=+- q8 0 q9;q11=sqrt q10;idy=*/ q11 h q7;maxAdj3=*/ 100000 idy ss;a3=pin 0 adj3 maxAdj3;ah=*/ ss adj3 100000;x3=+- wR th 0;q2=*/ h h 1;q3=*/ ah ah 1;q4=+- q2 0 q3;q5=sqrt q4;dx=*/ q5 wR h;x5=+- wR dx 0;x7=+- x3 dx 0;q6=+- aw 0 th;dh=*/ q6 1 2;x4=+- x5 0 dh;x8=+- x7 dh 0;aw2=*/ aw 1 2;x6=+- r 0 aw2;y1=+- t ah 0;swAng=at2 ah dx;mswAng=+- 0 0 swAng;iy=+- t idy 0;ix=+/ wR x3 2;q12=*/ th 1 2;dang2=at2 idy q12;swAng2=+- dang2 0 swAng;mswAng2=+- 0 0 swAng2;stAng3=+- cd4 0 swAng;swAng3=+- swAng dang2 0;stAng2=+- cd4 0 dang2",
 "S0 M x6 t L x8 y1 L x7 y1 A wR h stAng3 swAng3 A wR h stAng2 swAng2 L x4 y1 Z|S0 FD M wR b A wR h cd4 cd4 L th t A wR h cd2 -5400000 Z"
 "|F0 M ix iy A wR h stAng2 swAng2 L x4 y1 L x6 t L x8 y1 L x7 y1 A wR h stAng3 swAng L wR b A wR h cd4 cd4 L th t A wR h cd2 -5400000", ""},
{"decagon", "vf=105146",
 "shd2=*/ hd2 vf 100000;dx1=cos wd2 2160000;dx2=cos wd2 4320000;x1=+- hc 0 dx1;x2=+- hc 0 dx2;x3=+- hc dx2 0;x4=+- hc dx1 0;dy1=sin shd2 4320000;dy2=sin shd2 2160000;y1=+- vc 0 dy1;y2=+- vc 0 dy2;y3=+- vc dy2 0;y4=+- vc dy1 0",
 "M l vc L x1 y2 L x2 y1 L x3 y1 L x4 y2 L r vc L x4 y3 L x3 y4 L x2 y4 L x1 y3 Z", "x1 y2 x4 y3"},
{"diagStripe", "adj=50000", "a=pin 0 adj 100000;x2=*/ w a 100000;x1=*/ x2 1 2;x3=+/ x2 r 2;y2=*/ h a 100000;y1=*/ y2 1 2;y3=+/ y2 b 2",
 "M l y2 L x2 t L r t L l b Z", "l t x3 y3"},
{"diamond", "", "ir=*/ w 3 4;ib=*/ h 3 4", "M l vc L hc t L r vc L hc b Z", "wd4 hd4 ir ib"},
{"dodecagon", "", "x1=*/ w 2894 21600;x2=*/ w 7906 21600;x3=*/ w 13694 21600;x4=*/ w 18706 21600;y1=*/ h 2894 21600;y2=*/ h 7906 21600;y3=*/ h 13694 21600;y4=*/ h 18706 21600",
 "M l y2 L x1 y1 L x2 t L x3 t L x4 y1 L r y2 L r y3 L x4 y4 L x3 b L x2 b L x1 y4 L l y3 Z", "x1 y1 x4 y4"},
{"donut", "adj=25000", "a=pin 0 adj 50000;dr=*/ ss a 100000;iwd2=+- wd2 0 dr;ihd2=+- hd2 0 dr;idx=cos wd2 2700000;idy=sin hd2 2700000;il=+- hc 0 idx;ir=+- hc idx 0;it=+- vc 0 idy;ib=+- vc idy 0",
 "M l vc A wd2 hd2 cd2 cd4 A wd2 hd2 3cd4 cd4 A wd2 hd2 0 cd4 A wd2 hd2 cd4 cd4 Z M dr vc A iwd2 ihd2 cd2 -5400000 A iwd2 ihd2 cd4 -5400000 A iwd2 ihd2 0 -5400000 A iwd2 ihd2 3cd4 -5400000 Z", "il it ir ib"},
{"doubleWave", "adj1=6250 adj2=0",
 "a1=pin 0 adj1 12500;a2=pin -10000 adj2 10000;y1=*/ h a1 100000;dy2=*/ y1 10 3;y2=+- y1 0 dy2;y3=+- y1 dy2 0;y4=+- b 0 y1;y5=+- y4 0 dy2;y6=+- y4 dy2 0;dx1=*/ w a2 100000;of2=*/ w a2 50000;x1=abs dx1;dx2=?: of2 0 of2;x2=+- l 0 dx2;dx8=?: of2 of2 0;x8=+- r 0 dx8;dx3=+/ dx2 x8 6;x3=+- x2 dx3 0;dx4=+/ dx2 x8 3;x4=+- x2 dx4 0;x5=+/ x2 x8 2;x6=+- x5 dx3 0;x7=+/ x6 x8 2;x9=+- l dx8 0;x15=+- r dx2 0;x10=+- x9 dx3 0;x11=+- x9 dx4 0;x12=+/ x9 x15 2;x13=+- x12 dx3 0;x14=+/ x13 x15 2;x16=+- r 0 x1;il=max x2 x9;ir=min x8 x15;it=*/ h a1 50000;ib=+- b 0 it",
 "M x2 y1 C x3 y2 x4 y3 x5 y1 C x6 y2 x7 y3 x8 y1 L x15 y4 C x14 y6 x13 y5 x12 y4 C x11 y6 x10 y5 x9 y4 Z", "il it ir ib"},
{"downArrow", "adj1=50000 adj2=50000",
 "maxAdj2=*/ 100000 h ss;a1=pin 0 adj1 100000;a2=pin 0 adj2 maxAdj2;dy1=*/ ss a2 100000;y1=+- b 0 dy1;dx1=*/ w a1 200000;x1=+- hc 0 dx1;x2=+- hc dx1 0;dy2=*/ x1 dy1 wd2;y2=+- y1 dy2 0",
 "M l y1 L x1 y1 L x1 t L x2 t L x2 y1 L r y1 L hc b Z", "x1 t x2 y2"},
{"downArrowCallout", "adj1=25000 adj2=25000 adj3=25000 adj4=64977",
 "maxAdj2=*/ 50000 w ss;a2=pin 0 adj2 maxAdj2;maxAdj1=*/ a2 2 1;a1=pin 0 adj1 maxAdj1;maxAdj3=*/ 100000 h ss;a3=pin 0 adj3 maxAdj3;q2=*/ a3 ss h;maxAdj4=+- 100000 0 q2;a4=pin 0 adj4 maxAdj4;dx1=*/ ss a2 100000;dx2=*/ ss a1 200000;x1=+- hc 0 dx1;x2=+- hc 0 dx2;x3=+- hc dx2 0;x4=+- hc dx1 0;dy3=*/ ss a3 100000;y3=+- b 0 dy3;y2=*/ h a4 100000;y1=*/ y2 1 2",
 "M l t L r t L r y2 L x3 y2 L x3 y3 L x4 y3 L hc b L x1 y3 L x2 y3 L x2 y2 L l y2 Z", "l t r y2"},
{"ellipse", "", ELLIPSE_GUIDES, ELLIPSE, "il it ir ib"},
{"ellipseRibbon", "adj1=25000 adj2=50000 adj3=12500",
 "a1=pin 0 adj1 100000;a2=pin 25000 adj2 75000;q10=+- 100000 0 a1;q11=*/ q10 1 2;q12=+- a1 0 q11;minAdj3=max 0 q12;a3=pin minAdj3 adj3 a1;dx2=*/ w a2 200000;x2=+- hc 0 dx2;x3=+- x2 wd8 0;x4=+- r 0 x3;x5=+- r 0 x2;x6=+- r 0 wd8;dy1=*/ h a3 100000;f1=*/ 4 dy1 w;q1=*/ x3 x3 w;q2=+- x3 0 q1;y1=*/ f1 q2 1;cx1=*/ x3 1 2;cy1=*/ f1 cx1 1;cx2=+- r 0 cx1;q1=*/ h a1 100000;dy3=+- q1 0 dy1;q3=*/ x2 x2 w;q4=+- x2 0 q3;q5=*/ f1 q4 1;y3=+- q5 dy3 0;q6=+- dy1 dy3 y3;q7=+- q6 dy1 0;cy3=+- q7 dy3 0;rh=+- b 0 q1;q8=*/ dy1 14 16;y2=+/ q8 rh 2;y5=+- q5 rh 0;y6=+- y3 rh 0;cx4=*/ x2 1 2;q9=*/ f1 cx4 1;cy4=+- q9 rh 0;cx5=+- r 0 cx4;cy6=+- cy3 rh 0;y7=+- y1 dy3 0;cy7=+- q1 q1 y7;y8=+- b 0 dy1",
 "S0 M l t Q cx1 cy1 x3 y1 L x2 y3 Q hc cy3 x5 y3 L x4 y1 Q cx2 cy1 r t L x6 y2 L r rh Q cx5 cy4 x5 y5 L x5 y6 Q hc cy6 x2 y6 L x2 y5 Q cx4 cy4 l rh L wd8 y2 Z"
 "|S0 FD M x3 y7 L x3 y1 L x2 y3 Q hc cy3 x5 y3 L x4 y1 L x4 y7 Q hc cy7 x3 y7 Z"
 "|F0 M l t Q cx1 cy1 x3 y1 L x2 y3 Q hc cy3 x5 y3 L x4 y1 Q cx2 cy1 r t L x6 y2 L r rh Q cx5 cy4 x5 y5 L x5 y6 Q hc cy6 x2 y6 L x2 y5 Q cx4 cy4 l rh L wd8 y2 Z M x2 y5 L x2 y3 M x5 y3 L x5 y5 M x3 y1 L x3 y7 M x4 y7 L x4 y1", "x2 q1 x5 y6"},
{"ellipseRibbon2", "adj1=25000 adj2=50000 adj3=12500",
 "a1=pin 0 adj1 100000;a2=pin 25000 adj2 75000;q10=+- 100000 0 a1;q11=*/ q10 1 2;q12=+- a1 0 q11;minAdj3=max 0 q12;a3=pin minAdj3 adj3 a1;dx2=*/ w a2 200000;x2=+- hc 0 dx2;x3=+- x2 wd8 0;x4=+- r 0 x3;x5=+- r 0 x2;x6=+- r 0 wd8;dy1=*/ h a3 100000;f1=*/ 4 dy1 w;q1=*/ x3 x3 w;q2=+- x3 0 q1;u1=*/ f1 q2 1;y1=+- b 0 u1;cx1=*/ x3 1 2;cu1=*/ f1 cx1 1;cy1=+- b 0 cu1;cx2=+- r 0 cx1;q1=*/ h a1 100000;dy3=+- q1 0 dy1;q3=*/ x2 x2 w;q4=+- x2 0 q3;q5=*/ f1 q4 1;u3=+- q5 dy3 0;y3=+- b 0 u3;q6=+- dy1 dy3 u3;q7=+- q6 dy1 0;cu3=+- q7 dy3 0;cy3=+- b 0 cu3;rh=+- b 0 q1;q8=*/ dy1 14 16;u2=+/ q8 rh 2;y2=+- b 0 u2;u5=+- q5 rh 0;y5=+- b 0 u5;u6=+- u3 rh 0;y6=+- b 0 u6;cx4=*/ x2 1 2;q9=*/ f1 cx4 1;cu4=+- q9 rh 0;cy4=+- b 0 cu4;cx5=+- r 0 cx4;cu6=+- cu3 rh 0;cy6=+- b 0 cu6;u7=+- u1 dy3 0;y7=+- b 0 u7;cu7=+- q1 q1 u7;cy7=+- b 0 cu7",
 "S0 M l b Q cx1 cy1 x3 y1 L x2 y3 Q hc cy3 x5 y3 L x4 y1 Q cx2 cy1 r b L x6 y2 L r q1 Q cx5 cy4 x5 y5 L x5 y6 Q hc cy6 x2 y6 L x2 y5 Q cx4 cy4 l q1 L wd8 y2 Z"
 "|S0 FD M x3 y7 L x3 y1 L x2 y3 Q hc cy3 x5 y3 L x4 y1 L x4 y7 Q hc cy7 x3 y7 Z"
 "|F0 M l b L wd8 y2 L l q1 Q cx4 cy4 x2 y5 L x2 y6 Q hc cy6 x5 y6 L x5 y5 Q cx5 cy4 r q1 L x6 y2 L r b Q cx2 cy1 x4 y1 L x5 y3 Q hc cy3 x2 y3 L x3 y1 Q cx1 cy1 l b Z M x2 y3 L x2 y5 M x5 y5 L x5 y3 M x3 y7 L x3 y1 M x4 y1 L x4 y7", "x2 y6 x5 rh"},
{"flowChartAlternateProcess", "", "x2=+- r 0 ssd6;y2=+- b 0 ssd6;il=*/ ssd6 29289 100000;ir=+- r 0 il;ib=+- b 0 il",
 "M l ssd6 A ssd6 ssd6 cd2 cd4 L x2 t A ssd6 ssd6 3cd4 cd4 L r y2 A ssd6 ssd6 0 cd4 L ssd6 b A ssd6 ssd6 cd4 cd4 Z", "il il ir ib"},
{"flowChartCollate", "", "ir=*/ w 3 4;ib=*/ h 3 4", "W2 H2 M 0 0 L 2 0 L 1 1 L 2 2 L 0 2 L 1 1 Z", "wd4 hd4 ir ib"},
{"flowChartConnector", "", ELLIPSE_GUIDES, ELLIPSE, "il it ir ib"},
{"flowChartDecision", "", "ir=*/ w 3 4;ib=*/ h 3 4", "W2 H2 M 0 1 L 1 0 L 2 1 L 1 2 Z", "wd4 hd4 ir ib"},
{"flowChartDelay", "", "idx=cos wd2 2700000;idy=sin hd2 2700000;ir=+- hc idx 0;it=+- vc 0 idy;ib=+- vc idy 0",
 "M l t L hc t A wd2 hd2 3cd4 cd2 L l b Z", "l it ir ib"},
{"flowChartDisplay", "", "x2=*/ w 5 6", "W6 H6 M 0 3 L 1 0 L 5 0 A 1 3 3cd4 cd2 L 1 6 Z", "wd6 t x2 b"},
{"flowChartDocument", "", "y1=*/ h 17322 21600;y2=*/ h 20172 21600", "W21600 H21600 M 0 0 L 21600 0 L 21600 17322 C 10800 17322 10800 23922 0 20172 Z", "l t r y1"},
{"flowChartExtract", "", "x2=*/ w 3 4", "W2 H2 M 0 2 L 1 0 L 2 2 Z", "wd4 vc x2 b"},
{"flowChartInputOutput", "", "x3=*/ w 2 5;x4=*/ w 3 5;x5=*/ w 4 5;x6=*/ w 9 10", "W5 H5 M 0 5 L 1 0 L 5 0 L 4 5 Z", "wd5 t x5 b"},
{"flowChartInternalStorage", "", "", "W1 H1 S0 M 0 0 L 1 0 L 1 1 L 0 1 Z|W8 H8 F0 M 1 0 L 1 8 M 0 1 L 8 1|W1 H1 F0 M 0 0 L 1 0 L 1 1 L 0 1 Z", "wd8 hd8 r b"},
{"flowChartMagneticDisk", "", "y3=*/ h 5 6", "W6 H6 S0 M 0 1 A 3 1 cd2 cd2 L 6 5 A 3 1 0 cd2 Z|W6 H6 F0 M 6 1 A 3 1 0 cd2|W6 H6 F0 M 0 1 A 3 1 cd2 cd2 L 6 5 A 3 1 0 cd2 Z", "l hd3 r y3"},
{"flowChartMagneticDrum", "", "x2=*/ w 2 3", "W6 H6 S0 M 1 0 L 5 0 A 1 3 3cd4 cd2 L 1 6 A 1 3 cd4 cd2 Z|W6 H6 F0 M 5 6 A 1 3 cd4 cd2|W6 H6 F0 M 1 0 L 5 0 A 1 3 3cd4 cd2 L 1 6 A 1 3 cd4 cd2 Z", "wd6 t x2 b"},
{"flowChartMagneticTape", "", ELLIPSE_GUIDES ";ang1=at2 w h", "M hc b A wd2 hd2 cd4 cd4 A wd2 hd2 cd2 cd4 A wd2 hd2 3cd4 cd4 A wd2 hd2 0 ang1 L r ib L r b Z", "il it ir ib"},
{"flowChartManualInput", "", "", "W5 H5 M 0 1 L 5 0 L 5 5 L 0 5 Z", "l hd5 r b"},
{"flowChartManualOperation", "", "x3=*/ w 4 5;x4=*/ w 9 10", "W5 H5 M 0 0 L 5 0 L 4 5 L 1 5 Z", "wd5 t x3 b"},
{"flowChartMerge", "", "x2=*/ w 3 4", "W2 H2 M 0 0 L 2 0 L 1 2 Z", "wd4 t x2 vc"},
{"flowChartMultidocument", "", "y2=*/ h 3675 21600;y8=*/ h 20782 21600;x3=*/ w 9298 21600;x4=*/ w 12286 21600;x5=*/ w 18595 21600",
 "W21600 H21600 S0 M 0 20782 C 9298 23542 9298 18022 18595 18022 L 18595 3675 L 0 3675 Z M 1532 3675 L 1532 1815 L 20000 1815 L 20000 16252 C 19298 16252 18595 16352 18595 16352 L 18595 3675 Z M 2972 1815 L 2972 0 L 21600 0 L 21600 14392 C 20800 14392 20000 14467 20000 14467 L 20000 1815 Z"
 "|W21600 H21600 F0 M 0 3675 L 18595 3675 L 18595 18022 C 9298 18022 9298 23542 0 20782 Z M 1532 3675 L 1532 1815 L 20000 1815 L 20000 16252 C 19298 16252 18595 16352 18595 16352 M 2972 1815 L 2972 0 L 21600 0 L 21600 14392 C 20800 14392 20000 14467 20000 14467"
 "|W21600 H21600 S0 F0 M 0 20782 C 9298 23542 9298 18022 18595 18022 L 18595 16352 C 18595 16352 19298 16252 20000 16252 L 20000 14467 C 20000 14467 20800 14392 21600 14392 L 21600 0 L 2972 0 L 2972 1815 L 1532 1815 L 1532 3675 L 0 3675 Z", "l y2 x5 y8"},
{"flowChartOfflineStorage", "", "x4=*/ w 3 4", "W2 H2 S0 M 0 0 L 2 0 L 1 2 Z|W5 H5 F0 M 2 4 L 3 4|W2 H2 F0 M 0 0 L 2 0 L 1 2 Z", "wd4 t x4 vc"},
{"flowChartOffpageConnector", "", "y1=*/ h 4 5", "W10 H10 M 0 0 L 10 0 L 10 8 L 5 10 L 0 8 Z", "l t r y1"},
{"flowChartOnlineStorage", "", "x2=*/ w 5 6", "W6 H6 M 1 0 L 6 0 A 1 3 3cd4 -10800000 L 1 6 A 1 3 cd4 cd2 Z", "wd6 t x2 b"},
{"flowChartOr", "", ELLIPSE_GUIDES, "S0 " ELLIPSE "|F0 M hc t L hc b M l vc L r vc|F0 " ELLIPSE, "il it ir ib"},
{"flowChartPredefinedProcess", "", "x2=*/ w 7 8", "W1 H1 S0 M 0 0 L 1 0 L 1 1 L 0 1 Z|W8 H8 F0 M 1 0 L 1 8 M 7 0 L 7 8|W1 H1 F0 M 0 0 L 1 0 L 1 1 L 0 1 Z", "wd8 t x2 b"},
{"flowChartPreparation", "", "x2=*/ w 4 5", "W10 H10 M 0 5 L 2 0 L 8 0 L 10 5 L 8 10 L 2 10 Z", "wd5 t x2 b"},
{"flowChartProcess", "", "", "W1 H1 M 0 0 L 1 0 L 1 1 L 0 1 Z", ""},
{"flowChartPunchedCard", "", "", "W5 H5 M 0 1 L 1 0 L 5 0 L 5 5 L 0 5 Z", "l hd5 r b"},
{"flowChartPunchedTape", "", "y2=*/ h 9 10;ib=*/ h 4 5", "W20 H20 M 0 2 A 5 2 cd2 -10800000 A 5 2 cd2 cd2 L 20 18 A 5 2 0 -10800000 A 5 2 0 cd2 Z", "l hd5 r ib"},
{"flowChartSort", "", "ir=*/ w 3 4;ib=*/ h 3 4", "W2 H2 S0 M 0 1 L 1 0 L 2 1 L 1 2 Z|W2 H2 F0 M 0 1 L 2 1|W2 H2 F0 M 0 1 L 1 0 L 2 1 L 1 2 Z", "wd4 hd4 ir ib"},
{"flowChartSummingJunction", "", ELLIPSE_GUIDES, "S0 " ELLIPSE "|F0 M il it L ir ib M ir it L il ib|F0 " ELLIPSE, "il it ir ib"},
{"flowChartTerminator", "", "il=*/ w 1018 21600;ir=*/ w 20582 21600;it=*/ h 3163 21600;ib=*/ h 18437 21600",
 "W21600 H21600 M 3475 0 L 18125 0 A 3475 10800 3cd4 cd2 L 3475 21600 A 3475 10800 cd4 cd2 Z", "il it ir ib"},
{"foldedCorner", "adj=16667", "a=pin 0 adj 50000;dy2=*/ ss a 100000;dy1=*/ dy2 1 5;x1=+- r 0 dy2;x2=+- x1 dy1 0;y2=+- b 0 dy2;y1=+- y2 dy1 0",
 "S0 M l t L r t L r y2 L x1 b L l b Z|S0 FD M x1 b L x2 y1 L r y2 Z|F0 M x1 b L x2 y1 L r y2 L x1 b L l b L l t L r t L r y2", "l t r y2"},
{"frame", "adj1=12500", "a1=pin 0 adj1 50000;x1=*/ ss a1 100000;x4=+- r 0 x1;y4=+- b 0 x1",
 BOX " M x1 x1 L x1 y4 L x4 y4 L x4 x1 Z", "x1 x1 x4 y4"},
{"funnel", "", "d=*/ ss 1 20;rw2=+- wd2 0 d;rh2=+- hd4 0 d;t1=cos wd2 480000;t2=sin hd4 480000;da=at2 t1 t2;2da=*/ da 2 1;stAng1=+- cd2 0 da;swAng1=+- cd2 2da 0;swAng3=+- cd2 0 2da;rw3=*/ wd2 1 4;rh3=*/ hd4 1 4;ct1=cos hd4 stAng1;st1=sin wd2 stAng1;m1=mod ct1 st1 0;n1=*/ wd2 hd4 m1;dx1=cos n1 stAng1;dy1=sin n1 stAng1;x1=+- hc dx1 0;y1=+- hd4 dy1 0;ct3=cos rh3 da;st3=sin rw3 da;m3=mod ct3 st3 0;n3=*/ rw3 rh3 m3;dx3=cos n3 da;dy3=sin n3 da;x3=+- hc dx3 0;vc3=+- b 0 rh3;y2=+- vc3 dy3 0;x2=+- wd2 0 rw2",
 "M x1 y1 A wd2 hd4 stAng1 swAng1 L x3 y2 A rw3 rh3 da swAng3 Z M x2 hd4 A rw2 rh2 cd2 -21600000 Z", ""},
{"gear6", "adj1=15000 adj2=3526",
 GEAR_HEAD("5358") GEAR_TOOTH(1, 19800000) GEAR_TOP(6) "swAng1=+- bA1 0 bD6;" GEAR_ANGLE(A, 2, 1800000) GEAR_ANGLE(D, 2, 1800000)
 "yA2=+- h 0 yD1;yD2=+- h 0 yA1;yC2=+- h 0 yB1;yB2=+- h 0 yC1;swAng2=+- bA2 0 bD1;" GEAR_ANGLE(D, 3, 5400000)
 "yD3=+- h 0 yD6;yB3=+- h 0 yC6;" GEAR_ANGLE(D, 4, 9000000) "xD4=+- w 0 xD1;xC4=+- w 0 xC1;xB4=+- w 0 xB1;" GEAR_ANGLE(D, 5, 12600000)
 "xD5=+- w 0 xA1;xC5=+- w 0 xB1;xB5=+- w 0 xC1",
 "M xA1 yA1 L xB1 yB1 L xC1 yC1 L xD1 yD1 A rw rh bD1 swAng2 L xC1 yB2 L xB1 yC2 L xA1 yD2 A rw rh bD2 swAng1 L xF6 yB3 L xE6 yB3 L xA6 yD3 A rw rh bD3 swAng1 "
 "L xB4 yC2 L xC4 yB2 L xD4 yA2 A rw rh bD4 swAng2 L xB5 yC1 L xC5 yB1 L xD5 yA1 A rw rh bD5 swAng1 L xE6 yC6 L xF6 yC6 L xD6 yD6 A rw rh bD6 swAng1 Z", "xD5 yA1 xA1 yD2"},
{"gear9", "adj1=10000 adj2=1763",
 GEAR_HEAD("2679") GEAR_TOOTH(1, 18600000) GEAR_TOOTH(2, 21000000) "swAng1=+- bA2 0 bD1;" GEAR_TOOTH(3, 1800000) "swAng2=+- bA3 0 bD2;"
 GEAR_TOOTH(4, 4200000) "swAng3=+- bA4 0 bD3;" GEAR_ANGLE(A, 5, 6600000) GEAR_ANGLE(D, 5, 6600000) "xD5=+- w 0 xA4;xC5=+- w 0 xB4;xB5=+- w 0 xC4;swAng4=+- bA5 0 bD4;"
 GEAR_ANGLE(D, 6, 9000000) "xD6=+- w 0 xA3;xC6=+- w 0 xB3;xB6=+- w 0 xC3;" GEAR_ANGLE(D, 7, 11400000) "xD7=+- w 0 xA2;xC7=+- w 0 xB2;xB7=+- w 0 xC2;"
 GEAR_ANGLE(D, 8, 13800000) "xA8=+- w 0 xD1;xD8=+- w 0 xA1;xC8=+- w 0 xB1;xB8=+- w 0 xC1;" GEAR_TOP(9) GEAR_ANGLE(A, 9, 16200000) "swAng5=+- bA9 0 bD8",
 "M xA1 yA1 L xB1 yB1 L xC1 yC1 L xD1 yD1 A rw rh bD1 swAng1 L xB2 yB2 L xC2 yC2 L xD2 yD2 A rw rh bD2 swAng2 L xB3 yB3 L xC3 yC3 L xD3 yD3 A rw rh bD3 swAng3 "
 "L xB4 yB4 L xC4 yC4 L xD4 yD4 A rw rh bD4 swAng4 L xB5 yC4 L xC5 yB4 L xD5 yA4 A rw rh bD5 swAng3 L xB6 yC3 L xC6 yB3 L xD6 yA3 A rw rh bD6 swAng2 "
 "L xB7 yC2 L xC7 yB2 L xD7 yA2 A rw rh bD7 swAng1 L xB8 yC1 L xC8 yB1 L xD8 yA1 A rw rh bD8 swAng5 L xE9 yC9 L xF9 yC9 L xD9 yD9 A rw rh bD9 swAng5 Z", "xA8 yD1 xD1 yD3"},
{"halfFrame", "adj1=33333 adj2=33333",
 "maxAdj2=*/ 100000 w ss;a2=pin 0 adj2 maxAdj2;x1=*/ ss a2 100000;g1=*/ h x1 w;g2=+- h 0 g1;maxAdj1=*/ 100000 g2 ss;a1=pin 0 adj1 maxAdj1;y1=*/ ss a1 100000;dx2=*/ y1 w h;x2=+- r 0 dx2;dy2=*/ x1 h w;y2=+- b 0 dy2",
 "M l t L r t L x2 y1 L x1 y1 L x1 y2 L l b Z", ""},
{"heart", "", "dx1=*/ w 49 48;dx2=*/ w 10 48;x1=+- hc 0 dx1;x2=+- hc 0 dx2;x3=+- hc dx2 0;x4=+- hc dx1 0;y1=+- t 0 hd3;il=*/ w 1 6;ir=*/ w 5 6;ib=*/ h 2 3",
 "M hc hd4 C x3 y1 x4 hd4 hc b C x1 hd4 x2 y1 hc hd4 Z", "il hd4 ir ib"},
{"heptagon", "hf=102572 vf=105210",
 "swd2=*/ wd2 hf 100000;shd2=*/ hd2 vf 100000;svc=*/ vc vf 100000;dx1=*/ swd2 97493 100000;dx2=*/ swd2 78183 100000;dx3=*/ swd2 43388 100000;dy1=*/ shd2 62349 100000;dy2=*/ shd2 22252 100000;dy3=*/ shd2 90097 100000;x1=+- hc 0 dx1;x2=+- hc 0 dx2;x3=+- hc 0 dx3;x4=+- hc dx3 0;x5=+- hc dx2 0;x6=+- hc dx1 0;y1=+- svc 0 dy1;y2=+- svc dy2 0;y3=+- svc dy3 0;ib=+- b 0 y1",
 "M x1 y2 L x2 y1 L hc t L x5 y1 L x6 y2 L x4 y3 L x3 y3 Z", "x2 y1 x5 ib"},
{"hexagon", "adj=25000 vf=115470",
 "maxAdj=*/ 50000 w ss;a=pin 0 adj maxAdj;shd2=*/ hd2 vf 100000;x1=*/ ss a 100000;x2=+- r 0 x1;dy1=sin shd2 3600000;y1=+- vc 0 dy1;y2=+- vc dy1 0;q1=*/ maxAdj -1 2;q2=+- a q1 0;q3=?: q2 4 2;q4=?: q2 3 2;q5=?: q2 q1 0;q6=+/ a q5 q1;q7=*/ q6 q4 -1;q8=+- q3 q7 0;il=*/ w q8 24;it=*/ h q8 24;ir=+- r 0 il;ib=+- b 0 it",
 "M l vc L x1 y1 L x2 y1 L r vc L x2 y2 L x1 y2 Z", "il it ir ib"},
{"homePlate", "adj=50000", "maxAdj=*/ 100000 w ss;a=pin 0 adj maxAdj;dx1=*/ ss a 100000;x1=+- r 0 dx1;ir=+/ x1 r 2;x2=*/ x1 1 2",
 "M l t L x1 t L r vc L x1 b L l b Z", "l t ir b"},
{"horizontalScroll", "adj=12500", "a=pin 0 adj 25000;ch=*/ ss a 100000;ch2=*/ ch 1 2;ch4=*/ ch 1 4;y3=+- ch ch2 0;y4=+- ch ch 0;y6=+- b 0 ch;y7=+- b 0 ch2;y5=+- y6 0 ch2;x3=+- r 0 ch;x4=+- r 0 ch2",
 "S0 M r ch2 A ch2 ch2 0 cd4 L x4 ch2 A ch4 ch4 0 cd2 L x3 ch L ch2 ch A ch2 ch2 3cd4 -5400000 L l y7 A ch2 ch2 cd2 -10800000 L ch y6 L x4 y6 A ch2 ch2 cd4 -5400000 Z M ch2 y4 A ch2 ch2 cd4 -5400000 A ch4 ch4 0 -10800000 Z"
 "|S0 FD M ch2 y4 A ch2 ch2 cd4 -5400000 A ch4 ch4 0 -10800000 Z M x4 ch A ch2 ch2 cd4 -16200000 A ch4 ch4 cd2 -10800000 Z"
 "|F0 M l y3 A ch2 ch2 cd2 cd4 L x3 ch L x3 ch2 A ch2 ch2 cd2 cd2 L r y5 A ch2 ch2 0 cd4 L ch y6 L ch y7 A ch2 ch2 0 cd2 Z M x3 ch L x4 ch A ch2 ch2 cd4 -5400000 M x4 ch L x4 ch2 A ch4 ch4 0 cd2 M ch2 y4 L ch2 y3 A ch4 ch4 cd2 cd2 A ch2 ch2 0 cd2 M ch y3 L ch y6", "ch ch x4 y6"},
{"irregularSeal1", "", "x5=*/ w 4627 21600;x12=*/ w 8485 21600;x21=*/ w 16702 21600;x24=*/ w 14522 21600;y3=*/ h 6320 21600;y6=*/ h 8615 21600;y9=*/ h 13937 21600;y18=*/ h 13290 21600",
 "W21600 H21600 M 10800 5800 L 14522 0 L 14155 5325 L 18380 4457 L 16702 7315 L 21097 8137 L 17607 10475 L 21600 13290 L 16837 12942 L 18145 18095 L 14020 14457 L 13247 19737 L 10532 14935 L 8485 21600 L 7715 15627 L 4762 17617 L 5667 13937 L 135 14587 L 3722 11775 L 0 8615 L 4627 7617 L 370 2295 L 7312 6320 L 8352 2295 Z", "x5 y3 x21 y9"},
{"irregularSeal2", "", "x2=*/ w 9722 21600;x5=*/ w 5372 21600;x16=*/ w 11612 21600;x19=*/ w 14640 21600;y2=*/ h 1887 21600;y3=*/ h 6382 21600;y8=*/ h 12877 21600;y14=*/ h 19712 21600;y16=*/ h 18842 21600;y17=*/ h 15935 21600;y24=*/ h 6645 21600",
 "W21600 H21600 M 11462 4342 L 14790 0 L 14525 5777 L 18007 3172 L 16380 6532 L 21600 6645 L 16985 9402 L 18270 11290 L 16380 12310 L 18877 15632 L 14640 14350 L 14942 17370 L 12180 15935 L 11612 18842 L 9872 17370 L 8700 19712 L 7527 18125 L 4917 21600 L 4805 18240 L 1285 17825 L 3330 15370 L 0 12877 L 3935 11592 L 1172 8270 L 5372 7817 L 4502 3625 L 8550 6382 L 9722 1887 Z", "x5 y3 x19 y17"},
{"leftArrow", "adj1=50000 adj2=50000",
 "maxAdj2=*/ 100000 w ss;a1=pin 0 adj1 100000;a2=pin 0 adj2 maxAdj2;dx2=*/ ss a2 100000;x2=+- l dx2 0;dy1=*/ h a1 200000;y1=+- vc 0 dy1;y2=+- vc dy1 0;dx1=*/ y1 dx2 hd2;x1=+- x2 0 dx1",
 "M l vc L x2 t L x2 y1 L r y1 L r y2 L x2 y2 L x2 b Z", "x1 y1 r y2"},
{"leftArrowCallout", "adj1=25000 adj2=25000 adj3=25000 adj4=64977",
 "maxAdj2=*/ 50000 h ss;a2=pin 0 adj2 maxAdj2;maxAdj1=*/ a2 2 1;a1=pin 0 adj1 maxAdj1;maxAdj3=*/ 100000 w ss;a3=pin 0 adj3 maxAdj3;q2=*/ a3 ss w;maxAdj4=+- 100000 0 q2;a4=pin 0 adj4 maxAdj4;dy1=*/ ss a2 100000;dy2=*/ ss a1 200000;y1=+- vc 0 dy1;y2=+- vc 0 dy2;y3=+- vc dy2 0;y4=+- vc dy1 0;x1=*/ ss a3 100000;dx2=*/ w a4 100000;x2=+- r 0 dx2;x3=+/ x2 r 2",
 "M l vc L x1 y1 L x1 y2 L x2 y2 L x2 t L r t L r b L x2 b L x2 y3 L x1 y3 L x1 y4 Z", "x2 t r b"},
{"leftBrace", "adj1=8333 adj2=50000",
 "a2=pin 0 adj2 100000;q1=+- 100000 0 a2;q2=min q1 a2;q3=*/ q2 1 2;maxAdj1=*/ q3 h ss;a1=pin 0 adj1 maxAdj1;y1=*/ ss a1 100000;y3=*/ h a2 100000;y4=+- y3 y1 0;dx1=cos wd2 2700000;dy1=sin y1 2700000;il=+- r 0 dx1;it=+- y1 0 dy1;ib=+- b dy1 y1",
 "S0 M r b A wd2 y1 cd4 cd4 L hc y4 A wd2 y1 0 -5400000 A wd2 y1 cd4 -5400000 L hc y1 A wd2 y1 cd2 cd4 Z|F0 M r b A wd2 y1 cd4 cd4 L hc y4 A wd2 y1 0 -5400000 A wd2 y1 cd4 -5400000 L hc y1 A wd2 y1 cd2 cd4", "il it r ib"},
{"leftBracket", "adj=8333",
 "maxAdj=*/ 50000 h ss;a=pin 0 adj maxAdj;y1=*/ ss a 100000;y2=+- b 0 y1;dx1=cos w 2700000;dy1=sin y1 2700000;il=+- r 0 dx1;it=+- y1 0 dy1;ib=+- b dy1 y1",
 "S0 M r b A w y1 cd4 cd4 L l y1 A w y1 cd2 cd4 Z|F0 M r b A w y1 cd4 cd4 L l y1 A w y1 cd2 cd4", "il it r ib"},
{"leftCircularArrow", "adj1=12500 adj2=-1142319 adj3=1142319 adj4=10800000 adj5=12500",
 CIRC_RADII "u22=abs u21;minAng=*/ u22 -1 1;u23=abs adj2;a2=*/ u23 -1 1;aAng=pin minAng a2 0;" CIRC_TIP CIRC_END_E
 "wtD=sin rw2 stAng;htD=cos rh2 stAng;dxD=cat2 rw2 htD wtD;dyD=sat2 rh2 htD wtD;xD=+- hc dxD 0;yD=+- vc dyD 0;" CIRC_CUTS
 "ist0=at2 sdxC sdyC;ist1=+- ist0 21600000 0;istAng0=?: ist0 ist0 ist1;isw1=+- stAng 0 istAng0;isw2=+- isw1 21600000 0;iswAng0=?: isw1 isw1 isw2;istAng=+- istAng0 iswAng0 0;iswAng=+- 0 0 iswAng0;"
 CIRC_HEAD_SIDES "sw0=+- en2 0 stAng;sw1=+- sw0 0 21600000;swAng=?: sw0 sw1 sw0;stAng0=+- stAng swAng 0;swAng0=+- 0 0 swAng;" CIRC_TEXT,
 "M xE yE L xD yD A rw2 rh2 istAng iswAng L xBp yBp L xA yA L xGp yGp L xF yF A rw1 rh1 stAng0 swAng0 Z", "il it ir ib"},
{"leftRightArrow", "adj1=50000 adj2=50000",
 "maxAdj2=*/ 50000 w ss;a1=pin 0 adj1 100000;a2=pin 0 adj2 maxAdj2;x2=*/ ss a2 100000;x3=+- r 0 x2;dy=*/ h a1 200000;y1=+- vc 0 dy;y2=+- vc dy 0;dx1=*/ y1 x2 hd2;x1=+- x2 0 dx1;x4=+- x3 dx1 0",
 "M l vc L x2 t L x2 y1 L x3 y1 L x3 t L r vc L x3 b L x3 y2 L x2 y2 L x2 b Z", "x1 y1 x4 y2"},
{"leftRightArrowCallout", "adj1=25000 adj2=25000 adj3=25000 adj4=48123",
 "maxAdj2=*/ 50000 h ss;a2=pin 0 adj2 maxAdj2;maxAdj1=*/ a2 2 1;a1=pin 0 adj1 maxAdj1;maxAdj3=*/ 50000 w ss;a3=pin 0 adj3 maxAdj3;q2=*/ a3 ss wd2;maxAdj4=+- 100000 0 q2;a4=pin 0 adj4 maxAdj4;dy1=*/ ss a2 100000;dy2=*/ ss a1 200000;y1=+- vc 0 dy1;y2=+- vc 0 dy2;y3=+- vc dy2 0;y4=+- vc dy1 0;x1=*/ ss a3 100000;x4=+- r 0 x1;dx2=*/ w a4 200000;x2=+- hc 0 dx2;x3=+- hc dx2 0",
 "M l vc L x1 y1 L x1 y2 L x2 y2 L x2 t L x3 t L x3 y2 L x4 y2 L x4 y1 L r vc L x4 y4 L x4 y3 L x3 y3 L x3 b L x2 b L x2 y3 L x1 y3 L x1 y4 Z", "x2 t x3 b"},
{"leftRightCircularArrow", "adj1=12500 adj2=1142319 adj3=20457681 adj4=11942319 adj5=12500",
 CIRC_RADII "maxAng=abs u21;aAng=pin 0 adj2 maxAng;" CIRC_TIP CIRC_CUTS
 "wtI=sin rw3 stAng;htI=cos rh3 stAng;dxI=cat2 rw3 htI wtI;dyI=sat2 rh3 htI wtI;xI=+- hc dxI 0;yI=+- vc dyI 0;lptAng=+- stAng 0 aAng;"
 "wtL=sin rw3 lptAng;htL=cos rh3 lptAng;dxL=cat2 rw3 htL wtL;dyL=sat2 rh3 htL wtL;xL=+- hc dxL 0;yL=+- vc dyL 0;dxK=cos thh lptAng;dyK=sin thh lptAng;xK=+- xI dxK 0;yK=+- yI dyK 0;dxJ=cos thh lptAng;dyJ=sin thh lptAng;xJ=+- xI 0 dxJ;yJ=+- yI 0 dyJ;"
 CIRC_HEAD_SIDES "od0=+- en2 0 enAng;od1=+- od0 21600000 0;od2=?: od0 od0 od1;st0=+- stAng 0 od2;st1=+- st0 21600000 0;st2=?: st0 st0 st1;sw0=+- en2 0 st2;sw1=+- sw0 21600000 0;swAng=?: sw0 sw0 sw1;"
 "ist0=at2 sdxC sdyC;ist1=+- ist0 21600000 0;istAng=?: ist0 ist0 ist1;id0=+- istAng 0 enAng;id1=+- id0 0 21600000;id2=?: id0 id1 id0;ien0=+- stAng 0 id2;ien1=+- ien0 0 21600000;ien2=?: ien1 ien1 ien0;isw1=+- ien2 0 istAng;isw2=+- isw1 0 21600000;iswAng=?: isw1 isw2 isw1;"
 "wtE=sin rw1 st2;htE=cos rh1 st2;dxE=cat2 rw1 htE wtE;dyE=sat2 rh1 htE wtE;xE=+- hc dxE 0;yE=+- vc dyE 0;wtD=sin rw2 ien2;htD=cos rh2 ien2;dxD=cat2 rw2 htD wtD;dyD=sat2 rh2 htD wtD;xD=+- hc dxD 0;yD=+- vc dyD 0;"
 "xKp=?: p5 xE xK;yKp=?: p5 yE yK;xJp=?: p5 xD xJ;yJp=?: p5 yD yJ;" CIRC_TEXT,
 "M xL yL L xKp yKp L xE yE A rw1 rh1 st2 swAng L xGp yGp L xA yA L xBp yBp L xC yC A rw2 rh2 istAng iswAng L xJp yJp Z", "il it ir ib"},
{"leftRightRibbon", "adj1=50000 adj2=50000 adj3=16667",
 "a3=pin 0 adj3 33333;maxAdj1=+- 100000 0 a3;a1=pin 0 adj1 maxAdj1;w1=+- wd2 0 wd32;maxAdj2=*/ 100000 w1 ss;a2=pin 0 adj2 maxAdj2;x1=*/ ss a2 100000;x4=+- r 0 x1;dy1=*/ h a1 200000;dy2=*/ h a3 -200000;ly1=+- vc dy2 dy1;ry4=+- vc dy1 dy2;ly2=+- ly1 dy1 0;ry3=+- b 0 ly2;ly4=*/ ly2 2 1;ry1=+- b 0 ly4;ly3=+- ly4 0 ly1;ry2=+- b 0 ly3;hR=*/ a3 ss 400000;x2=+- hc 0 wd32;x3=+- hc wd32 0;y1=+- ly1 hR 0;y2=+- ry2 0 hR",
 "S0 M l ly2 L x1 t L x1 ly1 L hc ly1 A wd32 hR 3cd4 cd2 A wd32 hR 3cd4 -10800000 L x4 ry2 L x4 ry1 L r ry3 L x4 b L x4 ry4 L hc ry4 A wd32 hR cd4 cd4 L x2 ly3 L x1 ly3 L x1 ly4 Z"
 "|S0 FD M x3 y1 A wd32 hR 0 cd4 A wd32 hR 3cd4 -10800000 L x3 ry2 Z"
 "|F0 M l ly2 L x1 t L x1 ly1 L hc ly1 A wd32 hR 3cd4 cd2 A wd32 hR 3cd4 -10800000 L x4 ry2 L x4 ry1 L r ry3 L x4 b L x4 ry4 L hc ry4 A wd32 hR cd4 cd4 L x2 ly3 L x1 ly3 L x1 ly4 Z M x3 y1 L x3 ry2 M x2 y2 L x2 ly3", "x1 ly1 x4 ry4"},
{"leftRightUpArrow", "adj1=25000 adj2=25000 adj3=25000",
 "a2=pin 0 adj2 50000;maxAdj1=*/ a2 2 1;a1=pin 0 adj1 maxAdj1;q1=+- 100000 0 maxAdj1;maxAdj3=*/ q1 1 2;a3=pin 0 adj3 maxAdj3;x1=*/ ss a3 100000;dx2=*/ ss a2 100000;x2=+- hc 0 dx2;x5=+- hc dx2 0;dx3=*/ ss a1 200000;x3=+- hc 0 dx3;x4=+- hc dx3 0;x6=+- r 0 x1;dy2=*/ ss a2 50000;y2=+- b 0 dy2;y4=+- b 0 dx2;y3=+- y4 0 dx3;y5=+- y4 dx3 0;il=*/ dx3 x1 dx2;ir=+- r 0 il",
 "M l y4 L x1 y2 L x1 y3 L x3 y3 L x3 x1 L x2 x1 L hc t L x5 x1 L x4 x1 L x4 y3 L x6 y3 L x6 y2 L r y4 L x6 b L x6 y5 L x1 y5 L x1 b Z", "il y3 ir y5"},
{"leftUpArrow", "adj1=25000 adj2=25000 adj3=25000",
 "a2=pin 0 adj2 50000;maxAdj1=*/ a2 2 1;a1=pin 0 adj1 maxAdj1;maxAdj3=+- 100000 0 maxAdj1;a3=pin 0 adj3 maxAdj3;x1=*/ ss a3 100000;dx2=*/ ss a2 50000;x2=+- r 0 dx2;y2=+- b 0 dx2;dx4=*/ ss a2 100000;x4=+- r 0 dx4;y4=+- b 0 dx4;dx3=*/ ss a1 200000;x3=+- x4 0 dx3;x5=+- x4 dx3 0;y3=+- y4 0 dx3;y5=+- y4 dx3 0;il=*/ dx3 x1 dx4",
 "M l y4 L x1 y2 L x1 y3 L x3 y3 L x3 x1 L x2 x1 L x4 t L r x1 L x5 x1 L x5 y5 L x1 y5 L x1 b Z", "il y3 x4 y5"},
{"lightningBolt", "", "x1=*/ w 5022 21600;x3=*/ w 8472 21600;x4=*/ w 8757 21600;x5=*/ w 10012 21600;x8=*/ w 12860 21600;x9=*/ w 13917 21600;x11=*/ w 16577 21600;y1=*/ h 3890 21600;y2=*/ h 6080 21600;y4=*/ h 7437 21600;y6=*/ h 9705 21600;y7=*/ h 12007 21600;y10=*/ h 14277 21600;y11=*/ h 14915 21600",
 "W21600 H21600 M 8472 0 L 12860 6080 L 11050 6797 L 16577 12007 L 14767 12877 L 21600 21600 L 10012 14915 L 12222 13987 L 5022 9705 L 7602 8382 L 0 3890 Z", "x4 y4 x9 y10"},
{"line", "", "", "F0 M l t L r b", ""},
{"lineInv", "", "", "F0 M l b L r t", ""},
{"mathDivide", "adj1=23520 adj2=5880 adj3=11760",
 "a1=pin 1000 adj1 36745;ma1=+- 0 0 a1;ma3h=+/ 73490 ma1 4;ma3w=*/ 36745 w h;maxAdj3=min ma3h ma3w;a3=pin 1000 adj3 maxAdj3;m4a3=*/ -4 a3 1;maxAdj2=+- 73490 m4a3 a1;a2=pin 0 adj2 maxAdj2;dy1=*/ h a1 200000;yg=*/ h a2 100000;rad=*/ h a3 100000;dx1=*/ w 73490 200000;y3=+- vc 0 dy1;y4=+- vc dy1 0;a=+- yg rad 0;y2=+- y3 0 a;y1=+- y2 0 rad;y5=+- b 0 y1;x1=+- hc 0 dx1;x3=+- hc dx1 0;x2=+- hc 0 rad",
 "M hc y1 A rad rad 3cd4 21600000 Z M hc y5 A rad rad cd4 21600000 Z M x1 y3 L x3 y3 L x3 y4 L x1 y4 Z", "x1 y3 x3 y4"},
{"mathEqual", "adj1=23520 adj2=11760",
 "a1=pin 0 adj1 36745;2a1=*/ a1 2 1;mAdj2=+- 100000 0 2a1;a2=pin 0 adj2 mAdj2;dy1=*/ h a1 100000;dy2=*/ h a2 200000;dx1=*/ w 73490 200000;y2=+- vc 0 dy2;y3=+- vc dy2 0;y1=+- y2 0 dy1;y4=+- y3 dy1 0;x1=+- hc 0 dx1;x2=+- hc dx1 0",
 "M x1 y1 L x2 y1 L x2 y2 L x1 y2 Z M x1 y3 L x2 y3 L x2 y4 L x1 y4 Z", "x1 y1 x2 y4"},
{"mathMinus", "adj1=23520", "a1=pin 0 adj1 100000;dy1=*/ h a1 200000;dx1=*/ w 73490 200000;y1=+- vc 0 dy1;y2=+- vc dy1 0;x1=+- hc 0 dx1;x2=+- hc dx1 0",
 "M x1 y1 L x2 y1 L x2 y2 L x1 y2 Z", "x1 y1 x2 y2"},
{"mathMultiply", "adj1=23520",
 "a1=pin 0 adj1 51965;th=*/ ss a1 100000;a=at2 w h;sa=sin 1 a;ca=cos 1 a;ta=tan 1 a;dl=mod w h 0;rw=*/ dl 51965 100000;lM=+- dl 0 rw;xM=*/ ca lM 2;yM=*/ sa lM 2;dxAM=*/ sa th 2;dyAM=*/ ca th 2;xA=+- xM 0 dxAM;yA=+- yM dyAM 0;xB=+- xM dxAM 0;yB=+- yM 0 dyAM;xBC=+- hc 0 xB;yBC=*/ xBC ta 1;yC=+- yBC yB 0;xD=+- r 0 xB;xE=+- r 0 xA;yFE=+- vc 0 yA;xFE=*/ yFE 1 ta;xF=+- xE 0 xFE;xL=+- xA xFE 0;yG=+- b 0 yA;yH=+- b 0 yB;yI=+- b 0 yC",
 "M xA yA L xB yB L hc yC L xD yB L xE yA L xF vc L xE yG L xD yH L hc yI L xB yH L xA yG L xL vc Z", "xA yB xE yH"},
{"mathNotEqual", "adj1=23520 adj2=6600000 adj3=11760",
 "a1=pin 0 adj1 50000;crAng=pin 4200000 adj2 6600000;2a1=*/ a1 2 1;maxAdj3=+- 100000 0 2a1;a3=pin 0 adj3 maxAdj3;dy1=*/ h a1 100000;dy2=*/ h a3 200000;dx1=*/ w 73490 200000;x1=+- hc 0 dx1;x8=+- hc dx1 0;y2=+- vc 0 dy2;y3=+- vc dy2 0;y1=+- y2 0 dy1;y4=+- y3 dy1 0;cadj2=+- crAng 0 cd4;xadj2=tan hd2 cadj2;len=mod xadj2 hd2 0;bhw=*/ len dy1 hd2;bhw2=*/ bhw 1 2;x7=+- hc xadj2 bhw2;dx67=*/ xadj2 y1 hd2;x6=+- x7 0 dx67;dx57=*/ xadj2 y2 hd2;x5=+- x7 0 dx57;dx47=*/ xadj2 y3 hd2;x4=+- x7 0 dx47;dx37=*/ xadj2 y4 hd2;x3=+- x7 0 dx37;dx27=*/ xadj2 2 1;x2=+- x7 0 dx27;rx7=+- x7 bhw 0;rx6=+- x6 bhw 0;rx5=+- x5 bhw 0;rx4=+- x4 bhw 0;rx3=+- x3 bhw 0;rx2=+- x2 bhw 0;dx7=*/ dy1 hd2 len;rxt=+- x7 dx7 0;lxt=+- rx7 0 dx7;rx=?: cadj2 rxt rx7;lx=?: cadj2 x7 lxt;dy3=*/ dy1 xadj2 len;dy4=+- 0 0 dy3;ry=?: cadj2 dy3 t;ly=?: cadj2 t dy4;dlx=+- w 0 rx;drx=+- w 0 lx;dly=+- h 0 ry;dry=+- h 0 ly",
 "M x1 y1 L x6 y1 L lx ly L rx ry L rx6 y1 L x8 y1 L x8 y2 L rx5 y2 L rx4 y3 L x8 y3 L x8 y4 L rx3 y4 L drx dry L dlx dly L x3 y4 L x1 y4 L x1 y3 L x4 y3 L x5 y2 L x1 y2 Z", "x1 y1 x8 y4"},
{"mathPlus", "adj1=23520",
 "a1=pin 0 adj1 73490;dx1=*/ w 73490 200000;dy1=*/ h 73490 200000;dx2=*/ ss a1 200000;x1=+- hc 0 dx1;x2=+- hc 0 dx2;x3=+- hc dx2 0;x4=+- hc dx1 0;y1=+- vc 0 dy1;y2=+- vc 0 dx2;y3=+- vc dx2 0;y4=+- vc dy1 0",
 "M x1 y2 L x2 y2 L x2 y1 L x3 y1 L x3 y2 L x4 y2 L x4 y3 L x3 y3 L x3 y4 L x2 y4 L x2 y3 L x1 y3 Z", "x1 y2 x4 y3"},
{"moon", "adj=50000",
 "a=pin 0 adj 87500;g0=*/ ss a 100000;g0w=*/ g0 w ss;g1=+- ss 0 g0;g2=*/ g0 g0 g1;g3=*/ ss ss g1;g4=*/ g3 2 1;g5=+- g4 0 g2;g6=+- g5 0 g0;g6w=*/ g6 w ss;g7=*/ g5 1 2;g8=+- g7 0 g0;dy1=*/ g8 hd2 ss;g10h=+- vc 0 dy1;g11h=+- vc dy1 0;g12=*/ g0 9598 32768;g12w=*/ g12 w ss;g13=+- ss 0 g12;q1=*/ ss ss 1;q2=*/ g13 g13 1;q3=+- q1 0 q2;q4=sqrt q3;dy4=*/ q4 hd2 ss;g15h=+- vc 0 dy4;g16h=+- vc dy4 0;g17w=+- g6w 0 g0w;g18w=*/ g17w 1 2;dx2p=+- g0w g18w w;dx2=*/ dx2p -1 1;dy2=*/ hd2 -1 1;stAng1=at2 dx2 dy2;enAngp1=at2 dx2 hd2;enAng1=+- enAngp1 0 21600000;swAng1=+- enAng1 0 stAng1",
 "M r b A w hd2 cd4 cd2 A g18w dy1 stAng1 swAng1 Z", "g12w g15h g0w g16h"},
{"nonIsoscelesTrapezoid", "adj1=25000 adj2=25000",
 "maxAdj=*/ 50000 w ss;a1=pin 0 adj1 maxAdj;a2=pin 0 adj2 maxAdj;x1=*/ ss a1 200000;x2=*/ ss a1 100000;dx3=*/ ss a2 100000;x3=+- r 0 dx3;x4=+/ r x3 2;il=*/ wd3 a1 maxAdj;adjm=max a1 a2;it=*/ hd3 adjm maxAdj;irt=*/ wd3 a2 maxAdj;ir=+- r 0 irt",
 "M l b L x2 t L x3 t L r b Z", "il it ir b"},
{"noSmoking", "adj=18750",
 "a=pin 0 adj 50000;dr=*/ ss a 100000;iwd2=+- wd2 0 dr;ihd2=+- hd2 0 dr;ang=at2 w h;ct=cos ihd2 ang;st=sin iwd2 ang;m=mod ct st 0;n=*/ iwd2 ihd2 m;drd2=*/ dr 1 2;dang=at2 n drd2;2dang=*/ dang 2 1;swAng=+- -10800000 2dang 0;t3=at2 w h;stAng1=+- t3 0 dang;stAng2=+- stAng1 0 cd2;ct1=cos ihd2 stAng1;st1=sin iwd2 stAng1;m1=mod ct1 st1 0;n1=*/ iwd2 ihd2 m1;dx1=cos n1 stAng1;dy1=sin n1 stAng1;x1=+- hc dx1 0;y1=+- vc dy1 0;x2=+- hc 0 dx1;y2=+- vc 0 dy1;" ELLIPSE_GUIDES,
 ELLIPSE " M x1 y1 A iwd2 ihd2 stAng1 swAng Z M x2 y2 A iwd2 ihd2 stAng2 swAng Z", "il it ir ib"},
{"notchedRightArrow", "adj1=50000 adj2=50000",
 "maxAdj2=*/ 100000 w ss;a1=pin 0 adj1 100000;a2=pin 0 adj2 maxAdj2;dx2=*/ ss a2 100000;x2=+- r 0 dx2;dy1=*/ h a1 200000;y1=+- vc 0 dy1;y2=+- vc dy1 0;x1=*/ dy1 dx2 hd2;x3=+- r 0 x1",
 "M l y1 L x2 y1 L x2 t L r vc L x2 b L x2 y2 L l y2 L x1 vc Z", "x1 y1 x3 y2"},
{"octagon", "adj=29289", "a=pin 0 adj 50000;x1=*/ ss a 100000;x2=+- r 0 x1;y2=+- b 0 x1;il=*/ x1 1 2;ir=+- r 0 il;ib=+- b 0 il",
 "M l x1 L x1 t L x2 t L r x1 L r y2 L x2 b L x1 b L l y2 Z", "il il ir ib"},
{"parallelogram", "adj=25000",
 "maxAdj=*/ 100000 w ss;a=pin 0 adj maxAdj;x1=*/ ss a 200000;x2=*/ ss a 100000;x6=+- r 0 x1;x5=+- r 0 x2;x3=*/ x5 1 2;x4=+- r 0 x3;q1=*/ 5 a maxAdj;q2=+/ 1 q1 12;il=*/ q2 w 1;it=*/ q2 h 1;ir=+- r 0 il;ib=+- b 0 it",
 "M l b L x2 t L r t L x5 b Z", "il it ir ib"},
{"pentagon", "hf=105146 vf=110557",
 "swd2=*/ wd2 hf 100000;shd2=*/ hd2 vf 100000;svc=*/ vc vf 100000;dx1=cos swd2 1080000;dx2=cos swd2 18360000;dy1=sin shd2 1080000;dy2=sin shd2 18360000;x1=+- hc 0 dx1;x2=+- hc 0 dx2;x3=+- hc dx2 0;x4=+- hc dx1 0;y1=+- svc 0 dy1;y2=+- svc 0 dy2;it=*/ y1 dx2 dx1",
 "M x1 y1 L hc t L x4 y1 L x3 y2 L x2 y2 Z", "x2 it x3 y2"},
{"pie", "adj1=0 adj2=16200000",
 "stAng=pin 0 adj1 21599999;enAng=pin 0 adj2 21599999;sw1=+- enAng 0 stAng;sw2=+- sw1 21600000 0;swAng=?: sw1 sw1 sw2;wt1=sin wd2 stAng;ht1=cos hd2 stAng;dx1=cat2 wd2 ht1 wt1;dy1=sat2 hd2 ht1 wt1;x1=+- hc dx1 0;y1=+- vc dy1 0;" ELLIPSE_GUIDES,
 "M x1 y1 A wd2 hd2 stAng swAng L hc vc Z", "il it ir ib"},
{"pieWedge", "", "g1=cos w 13500000;g2=sin h 13500000;x1=+- r g1 0;y1=+- b g2 0", "M l b A w h cd2 cd4 L r b Z", "x1 y1 r b"},
{"plaque", "adj=16667", "a=pin 0 adj 50000;x1=*/ ss a 100000;x2=+- r 0 x1;y2=+- b 0 x1;il=*/ x1 70711 100000;ir=+- r 0 il;ib=+- b 0 il",
 "M l x1 A x1 x1 cd4 -5400000 L x2 t A x1 x1 cd2 -5400000 L r y2 A x1 x1 3cd4 -5400000 L x1 b A x1 x1 0 -5400000 Z", "il il ir ib"},
{"plaqueTabs", "", "md=mod w h 0;dx=*/ 1 md 20;y1=+- 0 b dx;x1=+- 0 r dx",
 "M l t L dx t A dx dx 0 cd4 Z|M l y1 A dx dx 3cd4 cd4 L l b Z|M r t L r dx A dx dx cd4 cd4 Z|M x1 b A dx dx cd2 cd4 L r b Z", "dx dx x1 y1"},
{"plus", "adj=25000", "a=pin 0 adj 50000;x1=*/ ss a 100000;x2=+- r 0 x1;y2=+- b 0 x1;d=+- w 0 h;il=?: d l x1;ir=?: d r x2;it=?: d x1 t;ib=?: d y2 b",
 "M l x1 L x1 x1 L x1 t L x2 t L x2 x1 L r x1 L r y2 L x2 y2 L x2 b L x1 b L x1 y2 L l y2 Z", "il it ir ib"},
{"quadArrow", "adj1=22500 adj2=22500 adj3=22500",
 "a2=pin 0 adj2 50000;maxAdj1=*/ a2 2 1;a1=pin 0 adj1 maxAdj1;q1=+- 100000 0 maxAdj1;maxAdj3=*/ q1 1 2;a3=pin 0 adj3 maxAdj3;x1=*/ ss a3 100000;dx2=*/ ss a2 100000;x2=+- hc 0 dx2;x5=+- hc dx2 0;dx3=*/ ss a1 200000;x3=+- hc 0 dx3;x4=+- hc dx3 0;x6=+- r 0 x1;y2=+- vc 0 dx2;y5=+- vc dx2 0;y3=+- vc 0 dx3;y4=+- vc dx3 0;y6=+- b 0 x1;il=*/ dx3 x1 dx2;ir=+- r 0 il",
 "M l vc L x1 y2 L x1 y3 L x3 y3 L x3 x1 L x2 x1 L hc t L x5 x1 L x4 x1 L x4 y3 L x6 y3 L x6 y2 L r vc L x6 y5 L x6 y4 L x4 y4 L x4 y6 L x5 y6 L hc b L x2 y6 L x3 y6 L x3 y4 L x1 y4 L x1 y5 Z", "il y3 ir y4"},
{"quadArrowCallout", "adj1=18515 adj2=18515 adj3=18515 adj4=48123",
 "a2=pin 0 adj2 50000;maxAdj1=*/ a2 2 1;a1=pin 0 adj1 maxAdj1;maxAdj3=+- 50000 0 a2;a3=pin 0 adj3 maxAdj3;q2=*/ a3 2 1;maxAdj4=+- 100000 0 q2;a4=pin a1 adj4 maxAdj4;dx2=*/ ss a2 100000;dx3=*/ ss a1 200000;ah=*/ ss a3 100000;dx1=*/ w a4 200000;dy1=*/ h a4 200000;x8=+- r 0 ah;x2=+- hc 0 dx1;x7=+- hc dx1 0;x3=+- hc 0 dx2;x6=+- hc dx2 0;x4=+- hc 0 dx3;x5=+- hc dx3 0;y8=+- b 0 ah;y2=+- vc 0 dy1;y7=+- vc dy1 0;y3=+- vc 0 dx2;y6=+- vc dx2 0;y4=+- vc 0 dx3;y5=+- vc dx3 0",
 "M l vc L ah y3 L ah y4 L x2 y4 L x2 y2 L x4 y2 L x4 ah L x3 ah L hc t L x6 ah L x5 ah L x5 y2 L x7 y2 L x7 y4 L x8 y4 L x8 y3 L r vc L x8 y6 L x8 y5 L x7 y5 L x7 y7 L x5 y7 L x5 y8 L x6 y8 L hc b L x3 y8 L x4 y8 L x4 y7 L x2 y7 L x2 y5 L ah y5 L ah y6 Z", "x2 y2 x7 y7"},
{"rect", "", "", BOX, ""},
{"ribbon", "adj1=16667 adj2=50000",
 "a1=pin 0 adj1 33333;a2=pin 25000 adj2 75000;x10=+- r 0 wd8;dx2=*/ w a2 200000;x2=+- hc 0 dx2;x9=+- hc dx2 0;x3=+- x2 wd32 0;x8=+- x9 0 wd32;x5=+- x2 wd8 0;x6=+- x9 0 wd8;x4=+- x5 0 wd32;x7=+- x6 wd32 0;y1=*/ h a1 200000;y2=*/ h a1 100000;y4=+- b 0 y2;y3=*/ y4 1 2;hR=*/ h a1 400000;y5=+- b 0 hR;y6=+- y2 0 hR",
 "S0 M l t L x4 t A wd32 hR 3cd4 cd2 L x3 y1 A wd32 hR 3cd4 -10800000 L x8 y2 A wd32 hR cd4 -10800000 L x7 y1 A wd32 hR cd4 cd2 L r t L x10 y3 L r y4 L x9 y4 L x9 y5 A wd32 hR 0 cd4 L x3 b A wd32 hR cd4 cd4 L x2 y4 L l y4 L wd8 y3 Z"
 "|S0 FD M x5 hR A wd32 hR 0 cd4 L x3 y1 A wd32 hR 3cd4 -10800000 L x5 y2 Z M x6 hR A wd32 hR cd2 -5400000 L x8 y1 A wd32 hR 3cd4 cd2 L x6 y2 Z"
 "|F0 M l t L x4 t A wd32 hR 3cd4 cd2 L x3 y1 A wd32 hR 3cd4 -10800000 L x8 y2 A wd32 hR cd4 -10800000 L x7 y1 A wd32 hR cd4 cd2 L r t L x10 y3 L r y4 L x9 y4 L x9 y5 A wd32 hR 0 cd4 L x3 b A wd32 hR cd4 cd4 L x2 y4 L l y4 L wd8 y3 Z M x5 hR L x5 y2 M x6 y2 L x6 hR M x2 y4 L x2 y6 M x9 y6 L x9 y4", "x2 y2 x9 b"},
{"ribbon2", "adj1=16667 adj2=50000",
 "a1=pin 0 adj1 33333;a2=pin 25000 adj2 75000;x10=+- r 0 wd8;dx2=*/ w a2 200000;x2=+- hc 0 dx2;x9=+- hc dx2 0;x3=+- x2 wd32 0;x8=+- x9 0 wd32;x5=+- x2 wd8 0;x6=+- x9 0 wd8;x4=+- x5 0 wd32;x7=+- x6 wd32 0;dy1=*/ h a1 200000;y1=+- b 0 dy1;dy2=*/ h a1 100000;y2=+- b 0 dy2;y4=+- t dy2 0;y3=+/ y4 b 2;hR=*/ h a1 400000;y6=+- b 0 hR;y7=+- y1 0 hR",
 "S0 M l b L x4 b A wd32 hR cd4 -10800000 L x3 y1 A wd32 hR cd4 cd2 L x8 y2 A wd32 hR 3cd4 cd2 L x7 y1 A wd32 hR 3cd4 -10800000 L r b L x10 y3 L r y4 L x9 y4 L x9 hR A wd32 hR 0 -5400000 L x3 t A wd32 hR 3cd4 -5400000 L x2 y4 L l y4 L wd8 y3 Z"
 "|S0 FD M x5 y6 A wd32 hR 0 -5400000 L x3 y1 A wd32 hR cd4 cd2 L x5 y2 Z M x6 y6 A wd32 hR cd2 cd4 L x8 y1 A wd32 hR cd4 -10800000 L x6 y2 Z"
 "|F0 M l b L wd8 y3 L l y4 L x2 y4 L x2 hR A wd32 hR cd2 cd4 L x8 t A wd32 hR 3cd4 cd4 L x9 y4 L x9 y4 L r y4 L x10 y3 L r b L x7 b A wd32 hR cd4 cd2 L x8 y1 A wd32 hR cd4 -10800000 L x3 y2 A wd32 hR 3cd4 -10800000 L x4 y1 A wd32 hR 3cd4 cd2 Z M x5 y2 L x5 y6 M x6 y6 L x6 y2 M x2 y7 L x2 y4 M x9 y4 L x9 y7", "x2 t x9 y2"},
{"rightArrow", "adj1=50000 adj2=50000",
 "maxAdj2=*/ 100000 w ss;a1=pin 0 adj1 100000;a2=pin 0 adj2 maxAdj2;dx1=*/ ss a2 100000;x1=+- r 0 dx1;dy1=*/ h a1 200000;y1=+- vc 0 dy1;y2=+- vc dy1 0;dx2=*/ y1 dx1 hd2;x2=+- x1 dx2 0",
 "M l y1 L x1 y1 L x1 t L r vc L x1 b L x1 y2 L l y2 Z", "l y1 x2 y2"},
{"rightArrowCallout", "adj1=25000 adj2=25000 adj3=25000 adj4=64977",
 "maxAdj2=*/ 50000 h ss;a2=pin 0 adj2 maxAdj2;maxAdj1=*/ a2 2 1;a1=pin 0 adj1 maxAdj1;maxAdj3=*/ 100000 w ss;a3=pin 0 adj3 maxAdj3;q2=*/ a3 ss w;maxAdj4=+- 100000 0 q2;a4=pin 0 adj4 maxAdj4;dy1=*/ ss a2 100000;dy2=*/ ss a1 200000;y1=+- vc 0 dy1;y2=+- vc 0 dy2;y3=+- vc dy2 0;y4=+- vc dy1 0;dx3=*/ ss a3 100000;x3=+- r 0 dx3;x2=*/ w a4 100000;x1=*/ x2 1 2",
 "M l t L x2 t L x2 y2 L x3 y2 L x3 y1 L r vc L x3 y4 L x3 y3 L x2 y3 L x2 b L l b Z", "l t x2 b"},
{"rightBrace", "adj1=8333 adj2=50000",
 "a2=pin 0 adj2 100000;q1=+- 100000 0 a2;q2=min q1 a2;q3=*/ q2 1 2;maxAdj1=*/ q3 h ss;a1=pin 0 adj1 maxAdj1;y1=*/ ss a1 100000;y3=*/ h a2 100000;y2=+- y3 0 y1;y4=+- b 0 y1;dx1=cos wd2 2700000;dy1=sin y1 2700000;ir=+- l dx1 0;it=+- y1 0 dy1;ib=+- b dy1 y1",
 "S0 M l t A wd2 y1 3cd4 cd4 L hc y2 A wd2 y1 cd2 -5400000 A wd2 y1 3cd4 -5400000 L hc y4 A wd2 y1 0 cd4 Z|F0 M l t A wd2 y1 3cd4 cd4 L hc y2 A wd2 y1 cd2 -5400000 A wd2 y1 3cd4 -5400000 L hc y4 A wd2 y1 0 cd4", "l it ir ib"},
{"rightBracket", "adj=8333",
 "maxAdj=*/ 50000 h ss;a=pin 0 adj maxAdj;y1=*/ ss a 100000;y2=+- b 0 y1;dx1=cos w 2700000;dy1=sin y1 2700000;ir=+- l dx1 0;it=+- y1 0 dy1;ib=+- b dy1 y1",
 "S0 M l t A w y1 3cd4 cd4 L r y2 A w y1 0 cd4 Z|F0 M l t A w y1 3cd4 cd4 L r y2 A w y1 0 cd4", "l it ir ib"},
{"round1Rect", "adj=16667", "a=pin 0 adj 50000;dx1=*/ ss a 100000;x1=+- r 0 dx1;idx=*/ dx1 29289 100000;ir=+- r 0 idx",
 "M l t L x1 t A dx1 dx1 3cd4 cd4 L r b L l b Z", "l t ir b"},
{"round2DiagRect", "adj1=16667 adj2=0",
 "a1=pin 0 adj1 50000;a2=pin 0 adj2 50000;x1=*/ ss a1 100000;y1=+- b 0 x1;a=*/ ss a2 100000;x2=+- r 0 a;y2=+- b 0 a;dx1=*/ x1 29289 100000;dx2=*/ a 29289 100000;d=+- dx1 0 dx2;dx=?: d dx1 dx2;ir=+- r 0 dx;ib=+- b 0 dx",
 "M x1 t L x2 t A a a 3cd4 cd4 L r y1 A x1 x1 0 cd4 L a b A a a cd4 cd4 L l x1 A x1 x1 cd2 cd4 Z", "dx dx ir ib"},
{"round2SameRect", "adj1=16667 adj2=0",
 "a1=pin 0 adj1 50000;a2=pin 0 adj2 50000;tx1=*/ ss a1 100000;tx2=+- r 0 tx1;bx1=*/ ss a2 100000;bx2=+- r 0 bx1;by1=+- b 0 bx1;d=+- tx1 0 bx1;tdx=*/ tx1 29289 100000;bdx=*/ bx1 29289 100000;il=?: d tdx bdx;ir=+- r 0 il;ib=+- b 0 bdx",
 "M tx1 t L tx2 t A tx1 tx1 3cd4 cd4 L r by1 A bx1 bx1 0 cd4 L bx1 b A bx1 bx1 cd4 cd4 L l tx1 A tx1 tx1 cd2 cd4 Z", "il tdx ir ib"},
{"roundRect", "adj=16667", "a=pin 0 adj 50000;x1=*/ ss a 100000;x2=+- r 0 x1;y2=+- b 0 x1;il=*/ x1 29289 100000;ir=+- r 0 il;ib=+- b 0 il",
 "M l x1 A x1 x1 cd2 cd4 L x2 t A x1 x1 3cd4 cd4 L r y2 A x1 x1 0 cd4 L x1 b A x1 x1 cd4 cd4 Z", "il il ir ib"},
{"rtTriangle", "", "it=*/ h 7 12;ir=*/ w 7 12;ib=*/ h 11 12", "M l b L l t L r b Z", "wd12 it ir ib"},
{"smileyFace", "adj=4653",
 "a=pin -4653 adj 4653;x1=*/ w 4969 21699;x2=*/ w 6215 21600;x3=*/ w 13135 21600;x4=*/ w 16640 21600;y1=*/ h 7570 21600;y3=*/ h 16515 21600;dy2=*/ h a 100000;y2=+- y3 0 dy2;y4=+- y3 dy2 0;dy3=*/ h a 50000;y5=+- y4 dy3 0;" ELLIPSE_GUIDES ";wR=*/ w 1125 21600;hR=*/ h 1125 21600",
 "S0 M l vc A wd2 hd2 cd2 21600000 Z|FD M x2 y1 A wR hR cd2 21600000 M x3 y1 A wR hR cd2 21600000|F0 M x1 y2 Q hc y5 x4 y2|F0 M l vc A wd2 hd2 cd2 21600000 Z", "il it ir ib"},
{"snip1Rect", "adj=16667", "a=pin 0 adj 50000;dx1=*/ ss a 100000;x1=+- r 0 dx1;it=*/ dx1 1 2;ir=+/ x1 r 2",
 "M l t L x1 t L r dx1 L r b L l b Z", "l it ir b"},
{"snip2DiagRect", "adj1=0 adj2=16667",
 "a1=pin 0 adj1 50000;a2=pin 0 adj2 50000;lx1=*/ ss a1 100000;lx2=+- r 0 lx1;ly1=+- b 0 lx1;rx1=*/ ss a2 100000;rx2=+- r 0 rx1;ry1=+- b 0 rx1;d=+- lx1 0 rx1;dx=?: d lx1 rx1;il=*/ dx 1 2;ir=+- r 0 il;ib=+- b 0 il",
 "M lx1 t L rx2 t L r rx1 L r ly1 L lx2 b L rx1 b L l ry1 L l lx1 Z", "il il ir ib"},
{"snip2SameRect", "adj1=16667 adj2=0",
 "a1=pin 0 adj1 50000;a2=pin 0 adj2 50000;tx1=*/ ss a1 100000;tx2=+- r 0 tx1;bx1=*/ ss a2 100000;bx2=+- r 0 bx1;by1=+- b 0 bx1;d=+- tx1 0 bx1;dx=?: d tx1 bx1;il=*/ dx 1 2;ir=+- r 0 il;it=*/ tx1 1 2;ib=+/ by1 b 2",
 "M tx1 t L tx2 t L r tx1 L r by1 L bx2 b L bx1 b L l by1 L l tx1 Z", "il it ir ib"},
{"snipRoundRect", "adj1=16667 adj2=16667",
 "a1=pin 0 adj1 50000;a2=pin 0 adj2 50000;x1=*/ ss a1 100000;dx2=*/ ss a2 100000;x2=+- r 0 dx2;il=*/ x1 29289 100000;ir=+/ x2 r 2",
 "M x1 t L x2 t L r dx2 L r b L l b L l x1 A x1 x1 cd2 cd4 Z", "il il ir b"},
{"squareTabs", "", "md=mod w h 0;dx=*/ 1 md 20;y1=+- 0 b dx;x1=+- 0 r dx",
 "M l t L dx t L dx dx L l dx Z|M l y1 L dx y1 L dx b L l b Z|M x1 t L r t L r dx L x1 dx Z|M x1 y1 L r y1 L r b L x1 b Z", "dx dx x1 y1"},
{"star10", "adj=42533 hf=105146",
 "a=pin 0 adj 50000;swd2=*/ wd2 hf 100000;dx1=*/ swd2 95106 100000;dx2=*/ swd2 58779 100000;x1=+- hc 0 dx1;x2=+- hc 0 dx2;x3=+- hc dx2 0;x4=+- hc dx1 0;dy1=*/ hd2 80902 100000;dy2=*/ hd2 30902 100000;y1=+- vc 0 dy1;y2=+- vc 0 dy2;y3=+- vc dy2 0;y4=+- vc dy1 0;iwd2=*/ swd2 a 50000;ihd2=*/ hd2 a 50000;sdx1=*/ iwd2 80902 100000;sdx2=*/ iwd2 30902 100000;sdy1=*/ ihd2 95106 100000;sdy2=*/ ihd2 58779 100000;sx1=+- hc 0 iwd2;sx2=+- hc 0 sdx1;sx3=+- hc 0 sdx2;sx4=+- hc sdx2 0;sx5=+- hc sdx1 0;sx6=+- hc iwd2 0;sy1=+- vc 0 sdy1;sy2=+- vc 0 sdy2;sy3=+- vc sdy2 0;sy4=+- vc sdy1 0",
 "M x1 y2 L sx2 sy2 L x2 y1 L sx3 sy1 L hc t L sx4 sy1 L x3 y1 L sx5 sy2 L x4 y2 L sx6 vc L x4 y3 L sx5 sy3 L x3 y4 L sx4 sy4 L hc b L sx3 sy4 L x2 y4 L sx2 sy3 L x1 y3 L sx1 vc Z", "sx2 sy2 sx5 sy3"},
{"star12", "adj=37500",
 "a=pin 0 adj 50000;dx1=cos wd2 1800000;dy1=sin hd2 3600000;x1=+- hc 0 dx1;x3=*/ w 3 4;x4=+- hc dx1 0;y1=+- vc 0 dy1;y3=*/ h 3 4;y4=+- vc dy1 0;iwd2=*/ wd2 a 50000;ihd2=*/ hd2 a 50000;sdx1=cos iwd2 900000;sdx2=cos iwd2 2700000;sdx3=cos iwd2 4500000;sdy1=sin ihd2 4500000;sdy2=sin ihd2 2700000;sdy3=sin ihd2 900000;sx1=+- hc 0 sdx1;sx2=+- hc 0 sdx2;sx3=+- hc 0 sdx3;sx4=+- hc sdx3 0;sx5=+- hc sdx2 0;sx6=+- hc sdx1 0;sy1=+- vc 0 sdy1;sy2=+- vc 0 sdy2;sy3=+- vc 0 sdy3;sy4=+- vc sdy3 0;sy5=+- vc sdy2 0;sy6=+- vc sdy1 0",
 "M l vc L sx1 sy3 L x1 hd4 L sx2 sy2 L wd4 y1 L sx3 sy1 L hc t L sx4 sy1 L x3 y1 L sx5 sy2 L x4 hd4 L sx6 sy3 L r vc L sx6 sy4 L x4 y3 L sx5 sy5 L x3 y4 L sx4 sy6 L hc b L sx3 sy6 L wd4 y4 L sx2 sy5 L x1 y3 L sx1 sy4 Z", "sx2 sy2 sx5 sy5"},
{"star4", "adj=12500", "a=pin 0 adj 50000;iwd2=*/ wd2 a 50000;ihd2=*/ hd2 a 50000;sdx=cos iwd2 2700000;sdy=sin ihd2 2700000;sx1=+- hc 0 sdx;sx2=+- hc sdx 0;sy1=+- vc 0 sdy;sy2=+- vc sdy 0",
 "M l vc L sx1 sy1 L hc t L sx2 sy1 L r vc L sx2 sy2 L hc b L sx1 sy2 Z", "sx1 sy1 sx2 sy2"},
{"star5", "adj=19098 hf=105146 vf=110557",
 "a=pin 0 adj 50000;swd2=*/ wd2 hf 100000;shd2=*/ hd2 vf 100000;svc=*/ vc vf 100000;dx1=cos swd2 1080000;dx2=cos swd2 18360000;dy1=sin shd2 1080000;dy2=sin shd2 18360000;x1=+- hc 0 dx1;x2=+- hc 0 dx2;x3=+- hc dx2 0;x4=+- hc dx1 0;y1=+- svc 0 dy1;y2=+- svc 0 dy2;iwd2=*/ swd2 a 50000;ihd2=*/ shd2 a 50000;sdx1=cos iwd2 20520000;sdx2=cos iwd2 3240000;sdy1=sin ihd2 3240000;sdy2=sin ihd2 20520000;sx1=+- hc 0 sdx1;sx2=+- hc 0 sdx2;sx3=+- hc sdx2 0;sx4=+- hc sdx1 0;sy1=+- svc 0 sdy1;sy2=+- svc 0 sdy2;sy3=+- svc ihd2 0",
 "M x1 y1 L sx2 sy1 L hc t L sx3 sy1 L x4 y1 L sx4 sy2 L x3 y2 L hc sy3 L x2 y2 L sx1 sy2 Z", "sx1 sy1 sx4 sy3"},
{"star6", "adj=28868 hf=115470",
 "a=pin 0 adj 50000;swd2=*/ wd2 hf 100000;dx1=cos swd2 1800000;x1=+- hc 0 dx1;x2=+- hc dx1 0;y2=+- vc hd4 0;iwd2=*/ swd2 a 50000;ihd2=*/ hd2 a 50000;sdx2=*/ iwd2 1 2;sx1=+- hc 0 iwd2;sx2=+- hc 0 sdx2;sx3=+- hc sdx2 0;sx4=+- hc iwd2 0;sdy1=sin ihd2 3600000;sy1=+- vc 0 sdy1;sy2=+- vc sdy1 0",
 "M x1 hd4 L sx2 sy1 L hc t L sx3 sy1 L x2 hd4 L sx4 vc L x2 y2 L sx3 sy2 L hc b L sx2 sy2 L x1 y2 L sx1 vc Z", "sx1 sy1 sx4 sy2"},
{"star7", "adj=34601 hf=102572 vf=105210",
 "a=pin 0 adj 50000;swd2=*/ wd2 hf 100000;shd2=*/ hd2 vf 100000;svc=*/ vc vf 100000;dx1=*/ swd2 97493 100000;dx2=*/ swd2 78183 100000;dx3=*/ swd2 43388 100000;dy1=*/ shd2 62349 100000;dy2=*/ shd2 22252 100000;dy3=*/ shd2 90097 100000;x1=+- hc 0 dx1;x2=+- hc 0 dx2;x3=+- hc 0 dx3;x4=+- hc dx3 0;x5=+- hc dx2 0;x6=+- hc dx1 0;y1=+- svc 0 dy1;y2=+- svc dy2 0;y3=+- svc dy3 0;iwd2=*/ swd2 a 50000;ihd2=*/ shd2 a 50000;sdx1=*/ iwd2 97493 100000;sdx2=*/ iwd2 78183 100000;sdx3=*/ iwd2 43388 100000;sx1=+- hc 0 sdx1;sx2=+- hc 0 sdx2;sx3=+- hc 0 sdx3;sx4=+- hc sdx3 0;sx5=+- hc sdx2 0;sx6=+- hc sdx1 0;sdy1=*/ ihd2 90097 100000;sdy2=*/ ihd2 22252 100000;sdy3=*/ ihd2 62349 100000;sy1=+- svc 0 sdy1;sy2=+- svc 0 sdy2;sy3=+- svc sdy3 0;sy4=+- svc ihd2 0",
 "M x1 y2 L sx1 sy2 L x2 y1 L sx3 sy1 L hc t L sx4 sy1 L x5 y1 L sx6 sy2 L x6 y2 L sx5 sy3 L x4 y3 L hc sy4 L x3 y3 L sx2 sy3 Z", "sx2 sy1 sx5 sy3"},
{"star8", "adj=37500",
 "a=pin 0 adj 50000;dx1=cos wd2 2700000;x1=+- hc 0 dx1;x2=+- hc dx1 0;dy1=sin hd2 2700000;y1=+- vc 0 dy1;y2=+- vc dy1 0;iwd2=*/ wd2 a 50000;ihd2=*/ hd2 a 50000;sdx1=*/ iwd2 92388 100000;sdx2=*/ iwd2 38268 100000;sdy1=*/ ihd2 92388 100000;sdy2=*/ ihd2 38268 100000;sx1=+- hc 0 sdx1;sx2=+- hc 0 sdx2;sx3=+- hc sdx2 0;sx4=+- hc sdx1 0;sy1=+- vc 0 sdy1;sy2=+- vc 0 sdy2;sy3=+- vc sdy2 0;sy4=+- vc sdy1 0",
 "M l vc L sx1 sy2 L x1 y1 L sx2 sy1 L hc t L sx3 sy1 L x2 y1 L sx4 sy2 L r vc L sx4 sy3 L x2 y2 L sx3 sy4 L hc b L sx2 sy4 L x1 y2 L sx1 sy3 Z", "sx1 sy1 sx4 sy4"},
{"straightConnector1", "", "", "F0 M l t L r b", ""},
{"stripedRightArrow", "adj1=50000 adj2=50000",
 "maxAdj2=*/ 84375 w ss;a1=pin 0 adj1 100000;a2=pin 0 adj2 maxAdj2;x4=*/ ss 5 32;dx5=*/ ss a2 100000;x5=+- r 0 dx5;dy1=*/ h a1 200000;y1=+- vc 0 dy1;y2=+- vc dy1 0;dx6=*/ dy1 dx5 hd2;x6=+- r 0 dx6",
 "M l y1 L ssd32 y1 L ssd32 y2 L l y2 Z M ssd16 y1 L ssd8 y1 L ssd8 y2 L ssd16 y2 Z M x4 y1 L x5 y1 L x5 t L r vc L x5 b L x5 y2 L x4 y2 Z", "x4 y1 x6 y2"},
{"sun", "adj=25000",
 "a=pin 12500 adj 46875;g0=+- 50000 0 a;g1=*/ g0 30274 32768;g2=*/ g0 12540 32768;g3=+- g1 50000 0;g4=+- g2 50000 0;g5=+- 50000 0 g1;g6=+- 50000 0 g2;g7=*/ g0 23170 32768;g8=+- 50000 g7 0;g9=+- 50000 0 g7;g10=*/ g5 3 4;g11=*/ g6 3 4;g12=+- g10 3662 0;g13=+- g11 3662 0;g14=+- g11 12500 0;g15=+- 100000 0 g10;g16=+- 100000 0 g12;g17=+- 100000 0 g13;g18=+- 100000 0 g14;ox1=*/ w 18436 21600;oy1=*/ h 3163 21600;ox2=*/ w 3163 21600;oy2=*/ h 18436 21600;x8=*/ w g8 100000;x9=*/ w g9 100000;x10=*/ w g10 100000;x12=*/ w g12 100000;x13=*/ w g13 100000;x14=*/ w g14 100000;x15=*/ w g15 100000;x16=*/ w g16 100000;x17=*/ w g17 100000;x18=*/ w g18 100000;x19=*/ w a 100000;wR=*/ w g0 100000;hR=*/ h g0 100000;y8=*/ h g8 100000;y9=*/ h g9 100000;y10=*/ h g10 100000;y12=*/ h g12 100000;y13=*/ h g13 100000;y14=*/ h g14 100000;y15=*/ h g15 100000;y16=*/ h g16 100000;y17=*/ h g17 100000;y18=*/ h g18 100000",
 "M r vc L x15 y18 L x15 y14 Z M ox1 oy1 L x16 y13 L x17 y12 Z M hc t L x18 y10 L x14 y10 Z M ox2 oy1 L x13 y12 L x12 y13 Z M l vc L x10 y14 L x10 y18 Z M ox2 oy2 L x12 y17 L x13 y16 Z M hc b L x14 y15 L x18 y15 Z M ox1 oy2 L x17 y16 L x16 y17 Z M x19 vc A wR hR cd2 21600000 Z", "x9 y9 x8 y8"},
{"swooshArrow", "adj1=25000 adj2=16667",
 "a1=pin 1 adj1 75000;maxAdj2=*/ 70000 w ss;a2=pin 0 adj2 maxAdj2;ad1=*/ h a1 100000;ad2=*/ ss a2 100000;xB=+- r 0 ad2;yB=+- t ssd8 0;alfa=*/ cd4 1 14;dx0=tan ssd8 alfa;xC=+- xB 0 dx0;dx1=tan ad1 alfa;yF=+- yB ad1 0;xF=+- xB dx1 0;xE=+- xF dx0 0;yE=+- yF ssd8 0;dy2=+- yE 0 t;dy22=*/ dy2 1 2;dy3=*/ h 1 20;yD=+- t dy22 dy3;dy4=*/ hd6 1 1;yP1=+- hd6 dy4 0;xP1=val wd6;dy5=*/ hd6 1 2;yP2=+- yF dy5 0;xP2=val wd4",
 "M l b Q xP1 yP1 xB yB L xC t L r yD L xE yE L xF yF Q xP2 yP2 l b Z", ""},
{"teardrop", "adj=100000",
 "a=pin 0 adj 200000;r2=sqrt 2;tw=*/ wd2 r2 1;th=*/ hd2 r2 1;sw=*/ tw a 100000;sh=*/ th a 100000;dx1=cos sw 2700000;dy1=sin sh 2700000;x1=+- hc dx1 0;y1=+- vc 0 dy1;x2=+/ hc x1 2;y2=+/ vc y1 2;" ELLIPSE_GUIDES,
 "M l vc A wd2 hd2 cd2 cd4 Q x2 t x1 y1 Q r y2 r vc A wd2 hd2 0 cd4 A wd2 hd2 cd4 cd4 Z", "il it ir ib"},
{"trapezoid", "adj=25000",
 "maxAdj=*/ 50000 w ss;a=pin 0 adj maxAdj;x1=*/ ss a 200000;x2=*/ ss a 100000;x3=+- r 0 x2;x4=+- r 0 x1;il=*/ wd3 a maxAdj;it=*/ hd3 a maxAdj;ir=+- r 0 il",
 "M l b L x2 t L x3 t L r b Z", "il it ir b"},
{"triangle", "adj=50000", "a=pin 0 adj 100000;x1=*/ w a 200000;x2=*/ w a 100000;x3=+- x1 wd2 0",
 "M l b L x2 t L r b Z", "x1 vc x3 b"},
{"upArrowCallout", "adj1=25000 adj2=25000 adj3=25000 adj4=64977",
 "maxAdj2=*/ 50000 w ss;a2=pin 0 adj2 maxAdj2;maxAdj1=*/ a2 2 1;a1=pin 0 adj1 maxAdj1;maxAdj3=*/ 100000 h ss;a3=pin 0 adj3 maxAdj3;q2=*/ a3 ss h;maxAdj4=+- 100000 0 q2;a4=pin 0 adj4 maxAdj4;dx1=*/ ss a2 100000;dx2=*/ ss a1 200000;x1=+- hc 0 dx1;x2=+- hc 0 dx2;x3=+- hc dx2 0;x4=+- hc dx1 0;y1=*/ ss a3 100000;dy2=*/ h a4 100000;y2=+- b 0 dy2;y3=+/ y2 b 2",
 "M l y2 L x2 y2 L x2 y1 L x1 y1 L hc t L x4 y1 L x3 y1 L x3 y2 L r y2 L r b L l b Z", "l y2 r b"},
{"upDownArrow", "adj1=50000 adj2=50000",
 "maxAdj2=*/ 50000 h ss;a1=pin 0 adj1 100000;a2=pin 0 adj2 maxAdj2;y2=*/ ss a2 100000;y3=+- b 0 y2;dx1=*/ w a1 200000;x1=+- hc 0 dx1;x2=+- hc dx1 0;dy1=*/ x1 y2 wd2;y1=+- y2 0 dy1;y4=+- y3 dy1 0",
 "M l y2 L hc t L r y2 L x2 y2 L x2 y3 L r y3 L hc b L l y3 L x1 y3 L x1 y2 Z", "x1 y1 x2 y4"},
{"upArrow", "adj1=50000 adj2=50000",
 "maxAdj2=*/ 100000 h ss;a1=pin 0 adj1 100000;a2=pin 0 adj2 maxAdj2;dy2=*/ ss a2 100000;y2=+- t dy2 0;dx1=*/ w a1 200000;x1=+- hc 0 dx1;x2=+- hc dx1 0;dy1=*/ x1 dy2 wd2;y1=+- y2 0 dy1",
 "M l y2 L hc t L r y2 L x2 y2 L x2 b L x1 b L x1 y2 Z", "x1 y1 x2 b"},
{"upDownArrowCallout", "adj1=25000 adj2=25000 adj3=25000 adj4=48123",
 "maxAdj2=*/ 50000 w ss;a2=pin 0 adj2 maxAdj2;maxAdj1=*/ a2 2 1;a1=pin 0 adj1 maxAdj1;maxAdj3=*/ 50000 h ss;a3=pin 0 adj3 maxAdj3;q2=*/ a3 ss hd2;maxAdj4=+- 100000 0 q2;a4=pin 0 adj4 maxAdj4;dx1=*/ ss a2 100000;dx2=*/ ss a1 200000;x1=+- hc 0 dx1;x2=+- hc 0 dx2;x3=+- hc dx2 0;x4=+- hc dx1 0;y1=*/ ss a3 100000;y4=+- b 0 y1;dy2=*/ h a4 200000;y2=+- vc 0 dy2;y3=+- vc dy2 0",
 "M l y2 L x2 y2 L x2 y1 L x1 y1 L hc t L x4 y1 L x3 y1 L x3 y2 L r y2 L r y3 L x3 y3 L x3 y4 L x4 y4 L hc b L x1 y4 L x2 y4 L x2 y3 L l y3 Z", "l y2 r y3"},
{"uturnArrow", "adj1=25000 adj2=25000 adj3=25000 adj4=43750 adj5=75000",
 "a2=pin 0 adj2 25000;maxAdj1=*/ a2 2 1;a1=pin 0 adj1 maxAdj1;q2=*/ a1 ss h;q3=+- 100000 0 q2;maxAdj3=*/ q3 h ss;a3=pin 0 adj3 maxAdj3;q1=+- a3 a1 0;minAdj5=*/ q1 ss h;a5=pin minAdj5 adj5 100000;th=*/ ss a1 100000;aw2=*/ ss a2 100000;th2=*/ th 1 2;dh2=+- aw2 0 th2;y5=*/ h a5 100000;ah=*/ ss a3 100000;y4=+- y5 0 ah;x9=+- r 0 dh2;bw=*/ x9 1 2;bs=min bw y4;maxAdj4=*/ bs 100000 ss;a4=pin 0 adj4 maxAdj4;bd=*/ ss a4 100000;bd3=+- bd 0 th;bd2=max bd3 0;x3=+- th bd2 0;x8=+- r 0 aw2;x6=+- x8 0 aw2;x7=+- x6 dh2 0;x4=+- x9 0 bd;x5=+- x7 0 bd2",
 "M l b L l bd A bd bd cd2 cd4 L x4 t A bd bd 3cd4 cd4 L x9 y4 L r y4 L x8 y5 L x6 y4 L x7 y4 L x7 x3 A bd2 bd2 0 -5400000 L x3 th A bd2 bd2 3cd4 -5400000 L th b Z", ""},
{"verticalScroll", "adj=12500",
 "a=pin 0 adj 25000;ch=*/ ss a 100000;ch2=*/ ch 1 2;ch4=*/ ch 1 4;x3=+- ch ch2 0;x4=+- ch ch 0;x6=+- r 0 ch;x7=+- r 0 ch2;x5=+- x6 0 ch2;y3=+- b 0 ch;y4=+- b 0 ch2",
 "S0 M ch2 b A ch2 ch2 cd4 -5400000 L ch2 y4 A ch4 ch4 cd4 -10800000 L ch y3 L ch ch2 A ch2 ch2 cd2 cd4 L x7 t A ch2 ch2 3cd4 cd2 L x6 ch L x6 y4 A ch2 ch2 0 cd4 Z M x4 ch2 A ch2 ch2 0 cd4 A ch4 ch4 cd4 cd2 Z"
 "|S0 FD M x4 ch2 A ch2 ch2 0 cd4 A ch4 ch4 cd4 cd2 Z M ch y4 A ch2 ch2 0 3cd4 A ch4 ch4 3cd4 cd2 Z"
 "|F0 M ch y3 L ch ch2 A ch2 ch2 cd2 cd4 L x7 t A ch2 ch2 3cd4 cd2 L x6 ch L x6 y4 A ch2 ch2 0 cd4 L ch2 b A ch2 ch2 cd4 cd2 Z M x3 t A ch2 ch2 3cd4 cd2 A ch4 ch4 cd4 cd2 L x4 ch2 M x6 ch L x3 ch M ch2 y3 A ch4 ch4 3cd4 cd2 L ch y4 M ch2 b A ch2 ch2 cd4 -5400000 L ch y3", "ch ch x6 y4"},
{"wave", "adj1=12500 adj2=0",
 "a1=pin 0 adj1 20000;a2=pin -10000 adj2 10000;y1=*/ h a1 100000;dy2=*/ y1 10 3;y2=+- y1 0 dy2;y3=+- y1 dy2 0;y4=+- b 0 y1;y5=+- y4 0 dy2;y6=+- y4 dy2 0;dx1=*/ w a2 100000;of2=*/ w a2 50000;x1=abs dx1;dx2=?: of2 0 of2;x2=+- l 0 dx2;dx5=?: of2 of2 0;x5=+- r 0 dx5;dx3=+/ dx2 x5 3;x3=+- x2 dx3 0;x4=+/ x3 x5 2;x6=+- l dx5 0;x10=+- r dx2 0;x7=+- x6 dx3 0;x8=+/ x7 x10 2;x9=+- r 0 x1;il=max x2 x6;ir=min x5 x10;it=*/ h a1 50000;ib=+- b 0 it",
 "M x2 y1 C x3 y2 x4 y3 x5 y1 L x10 y4 C x8 y6 x7 y5 x6 y4 Z", "il it ir ib"},
{"wedgeEllipseCallout", "adj1=-20833 adj2=62500",
 "dxPos=*/ w adj1 100000;dyPos=*/ h adj2 100000;xPos=+- hc dxPos 0;yPos=+- vc dyPos 0;sdx=*/ dxPos h 1;sdy=*/ dyPos w 1;pang=at2 sdx sdy;stAng=+- pang 660000 0;enAng=+- pang 0 660000;dx1=cos wd2 stAng;dy1=sin hd2 stAng;x1=+- hc dx1 0;y1=+- vc dy1 0;dx2=cos wd2 enAng;dy2=sin hd2 enAng;x2=+- hc dx2 0;y2=+- vc dy2 0;stAng1=at2 dx1 dy1;enAng1=at2 dx2 dy2;swAng1=+- enAng1 0 stAng1;swAng2=+- swAng1 21600000 0;swAng=?: swAng1 swAng1 swAng2;" ELLIPSE_GUIDES,
 "M xPos yPos L x1 y1 A wd2 hd2 stAng1 swAng Z", "il it ir ib"},
{"wedgeRectCallout", "adj1=-20833 adj2=62500", WEDGE_GUIDES,
 "M l t L x1 t L xt yt L x2 t L r t L r y1 L xr yr L r y2 L r b L x2 b L xb yb L x1 b L l b L l y2 L xl yl L l y1 Z", ""},
{"wedgeRoundRectCallout", "adj1=-20833 adj2=62500 adj3=16667", WEDGE_GUIDES ";u1=*/ ss adj3 100000;u2=+- r 0 u1;v2=+- b 0 u1;il=*/ u1 29289 100000;ir=+- r 0 il;ib=+- b 0 il",
 "M l u1 A u1 u1 cd2 cd4 L x1 t L xt yt L x2 t L u2 t A u1 u1 3cd4 cd4 L r y1 L xr yr L r y2 L r v2 A u1 u1 0 cd4 L x2 b L xb yb L x1 b L u1 b A u1 u1 cd4 cd4 L l v2 L l y2 L xl yl L l y1 Z", "il il ir ib"},
};
// clang-format on

std::vector<std::string> Split(const std::string& text, char by)
{
    // Pieces come back in order and the empty ones are kept, so n separators give n+1 pieces:
    // "a;b;" gives "a", "b" and "", and an empty text gives one empty piece. The callers deal with
    // those: SpacedWords drops them, and Read skips a guide piece that has no '='.
    std::vector<std::string> parts;
    size_t i = 0;
    // The test is <= so that a separator at the very end still yields the empty piece after it:
    // for "a;" i becomes 2, equal to the size, and the loop runs once more. The last piece always
    // sets j to the size, which takes i one past it and ends the loop.
    while (i <= text.size())
    {
        // A search that starts at the size itself is allowed and finds nothing, which is the case
        // for the empty last piece.
        size_t j = text.find(by, i);
        // With no separator left the piece runs to the end of the text. If j stayed npos, j + 1
        // would wrap round to 0 and the loop would start again from the first piece without end.
        if (j == std::string::npos)
            j = text.size();
        // substr throws for a start beyond the end but accepts one equal to it and returns an
        // empty string; the loop's test keeps i within that range.
        parts.push_back(text.substr(i, j - i));
        // Steps over the separator, which therefore appears in no piece.
        i = j + 1;
    }
    return parts;
}

// Cuts at each space and throws the empty pieces away, so a run of spaces counts as one break and
// spaces at either end as none. Strings put together from macros may then carry a spare space
// where they meet, and an empty string gives no words at all. Only the space character parts
// words; a tab would stay inside one. Since no word in the result is empty, Read can look at a
// word's first letter without a check.
std::vector<std::string> SpacedWords(const std::string& text)
{
    std::vector<std::string> words;
    // The vector returned by Split lives until the loop is over, because a range-for holds on to
    // the temporary it is given. The words kept are copies, so nothing in the result refers back
    // to it.
    for (const std::string& w : Split(text, ' '))
        if (!w.empty())
            words.push_back(w);
    return words;
}

// Fills a program source from the four strings of one entry, in the order adjust, guides, paths,
// rectangle. It judges little on the way: a piece without '=' is passed over, a path that ends too
// soon leaves its last command short of operands, and an unknown letter is taken as a command with
// two operands. Names are not looked up either, so a misspelt guide goes through as text; the
// source is put to the test in Programs, where it is compiled.
CGeometryProgram::Source Read(const Entry& e)
{
    // What the entry does not mention keeps the value the source type gives it, such as a path's
    // fill and stroke without F0 or S0, its size without W and H, and the text rectangle.
    CGeometryProgram::Source s;
    // An adjust value is stored as a formula, so "adj=25000" becomes the name adj with "val
    // 25000", the same form RegularStar writes by hand. The text after '=' is not read as a number
    // here. A word without '=' is skipped.
    for (const std::string& a : SpacedWords(e.adjust))
        if (size_t eq = a.find('='); eq != std::string::npos)
            s.adjust.emplace_back(a.substr(0, eq), "val " + a.substr(eq + 1));
    // Guides are cut at ';' alone, as their formulas contain spaces. An empty list gives one empty
    // piece, and a doubled ';' would give another; neither holds a '=', so both are skipped. A ';'
    // left out between two joined macros is not noticed: the piece is cut at its first '=', and
    // the second guide disappears into the formula of the first.
    for (const std::string& g : Split(e.guides, ';'))
        if (size_t eq = g.find('='); eq != std::string::npos)
        {
            // Spaces before the name are left out, so a list may also be written "a=...; b=...".
            // The search cannot fail: the '=' found above is itself not a space, so from is at
            // most eq, and eq - from cannot wrap below zero.
            size_t from = g.find_first_not_of(' ');
            // Added in the table's order, which has to be kept because some names are given twice.
            // ellipseRibbon sets q1 to x3*x3/w for use in q2 and later to h*a1/100000 for dy3 and
            // rh; in another order one of them would be worked out from the wrong value.
            s.guides.emplace_back(g.substr(from, eq - from), g.substr(eq + 1));
        }
    // Each '|' starts a path with fresh settings, and flags do not carry over from the one before.
    // This is why flowChartSort repeats W2 H2 in all three of its paths.
    for (const std::string& text : Split(e.paths, '|'))
    {
        // The reference holds for this turn of the loop only, since the next emplace_back may move
        // the vector's storage. Nothing else is added to s.paths while p is in use.
        auto& p = s.paths.emplace_back();
        // The list stays unchanged while it is read, which keeps the reference w below valid after
        // i has moved on over the operands.
        const std::vector<std::string> words = SpacedWords(text);
        // There is no step in the loop's head: the body moves i by one for a flag and by one plus
        // its operands for a command. For "F0 M l t L r b" i goes 0, 1, 4, 7, and 7 is the number
        // of words.
        for (size_t i = 0; i < words.size();)
        {
            // What arrives here is a flag or a command letter, because a command takes its
            // operands with it further down. An operand such as wd2 or hc therefore never meets
            // the tests for flags, as long as the commands before it have their full number of
            // operands.
            const std::string& w = words[i++];
            using Shade = CShapeGeometry::Shade;
            // Flags are compared as whole words and come before the commands, since whatever
            // matches none of them is taken as a command. Case counts: Fl and FL are different
            // shades, and W and H are sizes while w and h are guide names. A flag sets the whole
            // path wherever it stands in it, and of two shades the later one holds. "W43200" gives
            // 43200, atof starting just after the letter; a W with no number behind it would be
            // read as a command instead.
            if (w == "F0")
                p.fill = false;
            else if (w == "S0")
                p.stroke = false;
            else if (w == "Fl" || w == "FL" || w == "Fd" || w == "FD")
                p.shade = w == "Fl"   ? Shade::Lighten
                          : w == "FL" ? Shade::LightenLess
                          : w == "Fd" ? Shade::Darken
                                      : Shade::DarkenLess;
            else if (w[0] == 'W' && w.size() > 1)
                p.width = std::atof(w.c_str() + 1);
            else if (w[0] == 'H' && w.size() > 1)
                p.height = std::atof(w.c_str() + 1);
            else
            {
                // Built in full before it is added, so p.commands holds no command that is still
                // waiting for its operands.
                CGeometryProgram::Source::Command c;
                // The letter alone is kept, which suffices as each command in the table is one
                // letter long. w[0] exists because SpacedWords returns no empty words.
                c.kind = w[0];
                // C takes three points, Q two, A two radii and two angles, Z nothing, and M and L
                // one point, which is also the count for a letter not named here. Only these
                // counts tell operands from commands, so a new command whose count is not two has
                // to be added to this line, or all words behind it would be read out of step.
                const size_t n = w == "C" ? 6 : (w == "A" || w == "Q") ? 4 : w == "Z" ? 0 : 2;
                // The second test stops at the end of the path, so a command cut short gets fewer
                // operands instead of reading past the vector. An operand missing in the middle is
                // not noticed: "L r M l t" would give L the operands r and M, and l would then be
                // read as a command with t as its operand.
                for (size_t k = 0; k < n && i < words.size(); ++k)
                    c.operands.push_back(words[i++]);
                // Commands stay in the order they are written, and the drawing depends on it: a
                // line or an arc begins at the point the command before it reached. c is not
                // needed again, so its operand list is moved and not copied.
                p.commands.push_back(std::move(c));
            }
        }
    }
    // The words are kept as names, to be worked out with the shape's size. rightArrow's "l y1 x2
    // y2" is a mixture of the shape's own left edge and three of its guides.
    const std::vector<std::string> rect = SpacedWords(e.rect);
    // All four sides are taken or none. An empty string gives no words and leaves s.rect alone,
    // and so does a list with a side too few or too many.
    if (rect.size() == 4)
        for (int i = 0; i < 4; ++i)
            s.rect[i] = rect[i];
    // Read keeps no link to the table: names, formulas and operands are strings of the source's
    // own, so it can be changed or moved freely.
    return s;
}

// The many-pointed stars are regular: outer points on the shape's ellipse and
// inner points on one scaled by the adjust value, alternating, from the left.
constexpr int kRegularStars[] = {16, 24, 32};

// Writes the source in code, because a string for it would be long and repetitive: 2*points
// corners with four guides each, and one closed path through them. star16 has 32 corners and so
// 128 guides on top of the nine fixed ones. The corners run clockwise from the left tip, since
// angles grow clockwise when y points down. points is used as a divisor and has to be above zero.
CGeometryProgram::Source RegularStar(int points)
{
    // Starts from an empty source, and only the adjust value, the guides, one path and the
    // rectangle are set. The path's fill, stroke and size remain as the type gives them, as for a
    // table path without flags.
    CGeometryProgram::Source s;
    // The share is out of 50000, not 100000: 37500 puts the inner points at three quarters of the
    // way from the centre to the outer ellipse. At 0 they would all meet in the centre, and at
    // 50000 they lie on the outer ellipse itself.
    s.adjust = {{"adj", "val 37500"}};
    // a clamps the share, iwd2 and ihd2 are the inner ellipse's radii, and the rest is the text
    // rectangle with its corners on that ellipse at 45 degrees. For w=200 and the default, iwd2 is
    // 75, idx 53.03, il 46.97 and ir 153.03. These come first because the corner guides added
    // below use iwd2 and ihd2, which in turn use a.
    s.guides = {
        {"a", "pin 0 adj 50000"},    {"iwd2", "*/ wd2 a 50000"},  {"ihd2", "*/ hd2 a 50000"},
        {"idx", "cos iwd2 2700000"}, {"idy", "sin ihd2 2700000"}, {"il", "+- hc 0 idx"},
        {"it", "+- vc 0 idy"},       {"ir", "+- hc idx 0"},       {"ib", "+- vc idy 0"}};
    // The star has this one path, so the reference stays valid through the loop: guides go into
    // another vector and no further path is added.
    auto& path = s.paths.emplace_back();
    // The angle from tip to tip in 60000ths of a degree: 1350000 for 16 points, 900000 for 24 and
    // 675000 for 32. All three divide without a remainder. With a count that does not, such as 7,
    // the fraction would be dropped each time and the gap before the first tip would come out
    // wider than the others.
    const int step = 21600000 / points;
    // Twice as many corners as points, because each tip is followed by a notch. Even k are tips on
    // the outer ellipse, odd k notches on the inner one, and as the total is even the last notch
    // leads back to the first tip.
    for (int k = 0; k < 2 * points; ++k)
    {
        // The number at the end makes the names dx0, dy0, x0, y0 and so on unique within the star
        // and keeps them apart from the fixed guides idx and idy.
        const std::string n = std::to_string(k);
        // Corners are half a step apart, counted from half a turn, which is the left. For 16
        // points k=1 gives 10800000+675000 = 11475000, or 191.25 degrees. The product is formed
        // before it is halved; at its largest, 63*675000 = 42525000, it fits an int of 32 bits.
        // The angles go past a full turn, up to 31725000 for 16 points, which makes no difference
        // to the sine and cosine.
        const std::string angle = std::to_string(10800000 + k * step / 2);
        // Odd corners take the inner half-width. The choice falls on a guide's name and not on a
        // number, so the inner points follow the adjust value and the shape's size whenever the
        // program is worked out.
        const char* rx = k % 2 ? "iwd2" : "wd2";
        // Has to use the same test as rx: with the half-width of one ellipse and the half-height
        // of the other, the corner would lie on neither.
        const char* ry = k % 2 ? "ihd2" : "hd2";
        // The cosine is used as it is, without the cat2 step of the table's arcs, so the angle is
        // the ellipse's own parameter. In a wide shape the star then looks like a round one
        // stretched sideways. For k=0 the cosine is -1 and dx0 is -wd2.
        s.guides.emplace_back("dx" + n, std::string("cos ") + rx + " " + angle);
        // A negative sine means up, as y grows downwards. Just past half a turn the sine is
        // negative, which is why the outline climbs from the left tip towards the top.
        s.guides.emplace_back("dy" + n, std::string("sin ") + ry + " " + angle);
        // The offset carries its sign, so it is simply added to the centre: in a shape 200 wide
        // dx0 is -100 and x0 is 0, the left edge. It has to follow dx in the list because it uses
        // it.
        s.guides.emplace_back("x" + n, "+- hc dx" + n + " 0");
        // For 16 points k=8 has the angle 16200000, three quarters of a turn, where the sine is
        // -1; y8 is then vc-hd2, the top edge, and x8 the middle.
        s.guides.emplace_back("y" + n, "+- vc dy" + n + " 0");
        // The first corner moves the pen and the others draw to it. The operands are the names
        // just defined, in the order x, y that Read gives for M and L too.
        path.commands.push_back({k ? 'L' : 'M', {"x" + n, "y" + n}});
    }
    // Draws the last edge, from the final notch back to the left tip, and closes the outline so
    // that its line is joined there as at the other corners. Z takes no operands, as in Read.
    path.commands.push_back({'Z', {}});
    // Same order as the table's rect strings: left, top, right, bottom. The sides name guides from
    // the fixed list, so the text area shrinks and grows with the inner points.
    s.rect[0] = "il";
    s.rect[1] = "it";
    s.rect[2] = "ir";
    s.rect[3] = "ib";
    return s;
}

// Forms the name for both Programs and Names, so that a name listed is also the one looked up: 16
// gives "star16". The smaller stars, star4 to star12, are table entries under names of the same
// pattern, so a count already in the table should not be put in kRegularStars: the table is added
// first and its entry would stay, while Names would list the name twice.
std::string StarName(int points)
{
    return "star" + std::to_string(points);
}

// Looked up by a view of the file's name without copying it.
struct NameHash
{
    using is_transparent = void;
    // Stored keys and looked-up names go through this one function, a std::string turning into a
    // view first, so equal texts give equal hashes. is_transparent here and in std::equal_to<> is
    // what lets find take a view; if either lost it, a std::string would have to be made for each
    // lookup.
    size_t operator()(std::string_view name) const { return std::hash<std::string_view>()(name); }
};
using ProgramMap = std::unordered_map<std::string, CGeometryProgram, NameHash, std::equal_to<>>;

// The first call does all the reading and compiling, and later calls only return the map. The
// language runs the initialiser of such a static once, even when several threads arrive together,
// and makes the others wait for it. Nothing called while the map is being filled may come back to
// Programs or Find, as entering the initialiser again is undefined behaviour. After that the map
// is const and only read.
const ProgramMap& Programs()
{
    // Read once for the whole run, on the first shape drawn.
    static const ProgramMap programs = []
    {
        // A local map, filled while nobody else can see it; it becomes the static one when the
        // lambda returns.
        ProgramMap all;
        // Table entries and computed stars go through the same steps here, so both are compiled
        // and stored alike. It works on the map by reference and is used only inside this
        // initialiser.
        auto add = [&](const std::string& name, const CGeometryProgram::Source& source)
        {
            // A fresh program for each source, so nothing of an earlier preset, or of one that
            // failed, can remain in it. On success it is moved into the map; on failure it is
            // dropped without a message, and the sign of it is that Find returns null for that
            // name.
            CGeometryProgram p;
            // A preset the table gets wrong is left out, and drawn as its box.
            if (p.Compile(source))
                all.emplace(name, std::move(p));
        };
        // The table goes in before the stars, and emplace does not replace, so a table entry keeps
        // its name against a computed star. Each source is a temporary that lasts for the one call
        // to add, the compiled program being what is kept.
        for (const Entry& e : kPresets)
            add(e.name, Read(e));
        // These get names that follow the table's pattern, so a caller cannot tell a computed star
        // from one read from a string.
        for (int points : kRegularStars)
            add(StarName(points), RegularStar(points));
        // The last insertion is behind us at this point, and no pointer into the map has been
        // given out before it.
        return all;
    }();
    return programs;
}
} // namespace

// Returns null for a name that is unknown as well as for a preset that did not compile, so the
// caller has to test the result. The program belongs to the map: it is not to be deleted, is
// shared by everyone who asks for the name and can only be read. The view is needed for the length
// of the call alone. The first call in a run takes longer, as it reads the whole table.
const CGeometryProgram* CPresetGeometries::Find(std::string_view name)
{
    // A reference, not a copy: with a copied map the pointer returned below would point into
    // something that ends with this function.
    const auto& programs = Programs();
    // Searches with the view itself, hashed by NameHash and compared by std::equal_to<>, so the
    // name need not end in a zero byte and may be a part of a longer text.
    const auto it = programs.find(name);
    // The address of the value inside the map's own element. An unordered_map keeps its elements
    // where they are, and as nothing is added or removed after the filling, the address may be
    // stored for as long as the program runs.
    return it == programs.end() ? nullptr : &it->second;
}

// Lists the names in table order, then the computed stars, in a new vector on each call. It goes
// by the table and not by the compiled map, so it neither starts the compiling nor leaves out a
// preset that failed to compile; a name from here can still give null in Find.
std::vector<std::string> CPresetGeometries::Names()
{
    std::vector<std::string> names;
    // Each name is copied from the table's characters into a string of its own, so the caller may
    // change or keep the list.
    for (const Entry& e : kPresets)
        names.emplace_back(e.name);
    // Goes through the same array as Programs, so a count added to kRegularStars shows up in both
    // without a further change. The names come out as star16, star24 and star32, after the table's
    // last entry and not beside its other stars.
    for (int points : kRegularStars)
        names.push_back(StarName(points));
    return names;
}
