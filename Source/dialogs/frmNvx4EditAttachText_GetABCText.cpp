/*
 * Offers a fixed table of ready-made score codes in a tabbed dialog and gives back the code the
 * user ends up with. Each table page becomes a tab, and a page's position is the shared key
 * between the tabs, the FGroups slots and the table itself. Choosing a tab or an entry runs
 * LoadCode, which copies the entry's code into ledFinalText; UpdatePreview then turns that text
 * into a temporary record and symbol and draws it. Typing and the two helper dialogs write to the
 * same box, so the box alone decides both the preview and the result.
 */
#include "frmNvx4EditAttachText_GetABCText.h"

#include "MyUtils.Format.h"
#include "MyUtils.VCL.h"
#include "Nvx4.HMI.Common.h"
#include "Nvx4.Symbol.AttachText.h"
#include "Nvx4.Symbol.GraphicText.h"
#include "Nvx4.Symbol.Text.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>

#include <algorithm>

namespace {

// The catalogue: every code a literal of its item.
// "常用短语"
const TrecNvx4CatalogueItem Catalogue_OftenPhrase[] = {
    {u"渐强", u"渐强"},
    {u"渐弱", u"渐弱"},
    {u"渐快", u"渐快"},
    {u"渐慢", u"渐慢"},
    {u"稍快", u"稍快"},
    {u"稍慢", u"稍慢"},
    {u"原速", u"原速"},
    {u"间奏略", u"间奏略"},
    {u"(男)", u"(男)"},
    {u"(女)", u"(女)"},
    {u"(合)", u"(合)"},
    {u"(独)", u"(独)"},
    {u"男高", u"男高"},
    {u"男低", u"男低"},
    {u"女高", u"女高"},
    {u"女低", u"女低"},
    {u"领唱", u"领唱"},
    {u"伴唱", u"伴唱"},
    {u"每分钟100拍", u"每分钟100拍"},
};

// "转调变速"
const TrecNvx4CatalogueItem Catalogue_KeyAndTempo[] = {
    {u"转1=D", u"转{1=D}"},
    {u"转1=bE (前3=后5)", u"转{1=bE} (前{3}=后{5})"},
    {u"1=bB", u"{1=bB}"},
    {u"3/4", u"{3/4}"},
    {u"2/4 3/4", u"{2/4,3/4}"},
    {u"1=D 2/4 3/4", u"{1=D,2/4,3/4}"},
    {u"1=D 或 E", u"{1=D} 或 {E}"},
    {u"1=D 或 E 3/4", u"{1=D} 或 {E}  {3/4}"},
    {u"1=D 或 E 3/4 4/4", u"{1=D} 或 {E}  {3/4,4/4}"},
    {u"每分钟60拍(4th)", u"{J=60}"},
    {u"每分钟60拍(8th)", u"{J_=60}"},
    {u"每分钟60拍(4thDot)", u"{J.=60}"},
};

// "倚音和弦"
const TrecNvx4CatalogueItem Catalogue_GraceAndChord[] = {
    {u"单个音符-中音b3,时值4分", u"{b3}"},
    {u"单个音符-高音2,时值4分附点", u"{2g.}"},
    {u"单个音符-低音#6,时值8分", u"{#6d_}"},
    {u"单个音符-中音6,时值8分附点", u"{6_.}"},
    {u"和弦-低音6中音1中音3", u"{[6d13]}"},
    {u"和弦-低音6中音3 (压扁)", u"{[6d3],SubStyleZip}"},
    {u"和弦-低音6中音3 (缩小)", u"{[6d3],SubStyleSmallSize}"},
    {u"和弦-低音6中音3 (普通)", u"{[6d3],SubStyleNormal}"},
    {u"前倚音-中音3,时值16分", u"{qyy:3}"},
    {u"前倚音-低音7中音2,时值16分", u"{qyy:7d2}"},
    {u"前倚音-中音3,时值8分", u"{qyy:3,true}"},
    {u"前倚音-低音7中音2,时值8分", u"{qyy:7d2,true}"},
    {u"后倚音-中音3,时值16分", u"{hyy:3}"},
    {u"后倚音-低音7中音2,时值16分", u"{hyy:7d2}"},
    {u"后倚音-中音3,时值8分", u"{hyy:3,true}"},
    {u"后倚音-低音7中音2,时值8分", u"{hyy:7d2,true}"},
};

// "和弦名称"
const TrecNvx4CatalogueItem Catalogue_ChordName[] = {
    {u"带圈数字2", u"{cnn:[o2]}"},
    {u"带圈数字3m", u"{cnn:[o3]m}"},
    {u"带圈数字5 (上标7)", u"{cnn:[o5][7]}"},
    {u"带圈数字5 (下标7)", u"{cnn:[o5][,7]}"},
    {u"#Am7 ", u"{cnn:#Am7}"},
    {u"#Am7 (带框)", u"{cnn:[frame0]#Am7}"},
    {u"bBm (带框)", u"{cnn:[frame1]bBm}"},
    {u"Bb7 (带框)", u"{cnn:[frame2]Bb7}"},
    {u"bB7 (标准效果,上标)", u"{cnn:bB[7]}"},
    {u"B#7 (标准效果,下标)", u"{cnn:B#[,7]}"},
    {u"Cm7--5(标准效果)", u"{cnn:C[-5,m7]}"},
    {u"V7", u"{cnn:V7}"},
    {u"IV7(上标)", u"{cnn:[R4][7]}"},
    {u"III7(下标)", u"{cnn:[R3][,7]}"},
    {u"IV46(上下标)", u"{cnn:[R4][6,4]}"},
};

// "通用线条"
const TrecNvx4CatalogueItem Catalogue_GeneralLine[] = {
    {u"直线", u"{glh:0,20.0}"},
    {u"虚线", u"{glh:1,20.0}"},
    {u"点线", u"{glh:2,20.0}"},
    {u"波浪线", u"{glh:3,20.0}"},
    {u"直线-带箭头", u"{glh:4,20.0}"},
    {u"虚线-带箭头", u"{glh:5,20.0}"},
    {u"波浪线-带箭头", u"{glh:6,20.0}"},
    {u"直线-带单侧箭头", u"{glh:7,20.0}"},
    {u"波浪线-带tr", u"{glh:8,20.0}"},
    {u"波浪线-带圆圈", u"{glh:9,20.0}"},
    {u"虚线房子-完整", u"{glh:10,20.0}"},
    {u"虚线房子-左半边", u"{glh:11,20.0}"},
    {u"虚线房子-右半边", u"{glh:12,20.0}"},
    {u"实线房子-完整", u"{glh:13,20.0,1.,1}"},
    {u"实线房子-左半边", u"{glh:14,20.0,2.,2}"},
    {u"实线房子-右半边", u"{glh:15,20.0}"},
    {u"无定次反复(眼镜)", u"{glh:16,20.0}"},
    {u"大括号", u"{glh:17,20.0}"},
};

// "带框文字"
const TrecNvx4CatalogueItem Catalogue_TextWithFrame[] = {
    {u"矩形", u"{bny:045文字,0}"},
    {u"矩形-微圆角", u"{bny:045文字,1}"},
    {u"矩形-小圆角", u"{bny:045文字,2}"},
    {u"矩形-大圆角", u"{bny:045文字,3}"},
    {u"椭圆", u"{bny:045文字,4}"},
    {u"圆", u"{bny:A,5}"},
    {u"矩形-虚线", u"{bny:045文字,6}"},
    {u"矩形-微圆角-虚线", u"{bny:045文字,7}"},
    {u"矩形-小圆角-虚线", u"{bny:045文字,8}"},
    {u"矩形-大圆角-虚线", u"{bny:045文字,9}"},
    {u"椭圆-虚线", u"{bny:045文字,10}"},
    {u"圆-虚线", u"{bny:A,11}"},
    {u"矩形-反白", u"{bny:045文字,12}"},
    {u"矩形-微圆角-反白", u"{bny:045文字,13}"},
    {u"矩形-小圆角-反白", u"{bny:045文字,14}"},
    {u"矩形-大圆角-反白", u"{bny:045文字,15}"},
    {u"椭圆-反白", u"{bny:045文字,16}"},
    {u"圆-反白", u"{bny:A,17}"},
};

// "圆圈音符"
const TrecNvx4CatalogueItem Catalogue_NoteWithCircle[] = {
    {u"椭圆，中音5", u"{nwc:5,0}"},
    {u"椭圆，高音5", u"{nwc:5g,0}"},
    {u"椭圆，低音5", u"{nwc:5d,0}"},
    {u"椭圆，倍高音#5", u"{nwc:#5gg,0}"},
    {u"圆形，中音5", u"{nwc:5,1}"},
    {u"圆形，高音5", u"{nwc:5g,1}"},
    {u"圆形，低音5", u"{nwc:5d,1}"},
    {u"圆形，倍高音#5", u"{nwc:#5gg,1}"},
    {u"括号，中音5", u"{nwc:5,2}"},
    {u"括号，高音5", u"{nwc:5g,2}"},
    {u"括号，低音5", u"{nwc:5d,2}"},
    {u"括号，倍高音#5", u"{nwc:#5gg,2}"},
};

// "图形"
const TrecNvx4CatalogueItem Catalogue_Figure[] = {
    {u"矩形-实线", u"{rct:12.5,4.5,false}"},
    {u"矩形-虚线", u"{rct:12.5,4.5,true}"},
    {u"矩形-填充", u"{rct:12.5,4.5,false,true}"},
    {u"椭圆-实线", u"{els:8.5,4.5,false}"},
    {u"椭圆-虚线", u"{els:8.5,4.5,true}"},
    {u"椭圆-填充", u"{els:8.5,4.5,false,true}"},
    {u"微圆角矩形-实线", u"{bny:{14.5,4.8},1}"},
    {u"微圆角矩形-虚线", u"{bny:{14.5,4.8},7}"},
    {u"微圆角矩形-填充", u"{bny:{14.5,4.8},13}"},
    {u"小圆角矩形-实线", u"{bny:{14.5,4.8},2}"},
    {u"小圆角矩形-虚线", u"{bny:{14.5,4.8},8}"},
    {u"小圆角矩形-填充", u"{bny:{14.5,4.8},14}"},
    {u"大圆角矩形-实线", u"{bny:{14.5,4.8},3}"},
    {u"大圆角矩形-虚线", u"{bny:{14.5,4.8},9}"},
    {u"大圆角矩形-填充", u"{bny:{14.5,4.8},15}"},
};

// "弧线"
const TrecNvx4CatalogueItem Catalogue_Arcs[] = {
    {u"圆顶尖头", u"{arc:12.5,0}"},
    {u"圆顶尖头-箭头", u"{arc:12.5,1}"},
    {u"圆顶尖头-圆点", u"{arc:12.5,2}"},
    {u"圆顶尖头-箭头-圆点", u"{arc:12.5,3}"},
    {u"圆顶尖头-横线", u"{arc:12.5,4}"},
    {u"平顶尖头", u"{arc:12.5,5}"},
    {u"平顶尖头-箭头", u"{arc:12.5,6}"},
    {u"平顶尖头-圆点", u"{arc:12.5,7}"},
    {u"平顶尖头-箭头-圆点", u"{arc:12.5,8}"},
    {u"平顶尖头-横线", u"{arc:12.5,9}"},
};

// "折线曲线"
const TrecNvx4CatalogueItem Catalogue_LinesAndCurves[] = {
    {u"折线-2段-有箭头", u"{lac:-2.40,-1.47,0.00,2.50,2.07,-1.00,False,False,False,True,False,False}"},
    {u"折线-5段", u"{lac:-13.50,3.00,-8.00,-3.00,-2.50,3.00,3.00,-3.00,8.50,3.50,14.00,-3.00,False,False,False,False,False,False}"},
    {u"折线-5段-有箭头", u"{lac:-13.50,3.00,-8.00,-3.00,-2.50,3.00,3.00,-3.00,8.50,3.50,14.00,-2.00,False,False,False,True,False,False}"},
    {u"曲线-5段", u"{lac:-13.50,3.00,-8.00,-3.00,-2.50,3.00,3.00,-3.00,8.50,3.50,13.50,-2.50,True,False,False,False,False,False}"},
    {u"曲线-5段-有箭头", u"{lac:-13.50,3.00,-8.00,-3.00,-2.50,3.00,3.00,-3.00,8.50,3.50,13.50,-2.50,True,False,False,True,False,False}"},
    {u"曲线-7段-有箭头-渐高", u"{lac:-12.00,0.50,-9.00,-1.50,-5.50,1.50,-1.98,-1.98,2.00,2.00,6.09,-3.04,10.00,3.50,13.50,-3.50,True,False,False,True,False,False}"},
    {u"弧线1", u"{lac:-9.50,3.00,-5.50,-3.00,5.50,-3.00,10.00,2.50,True,False,False,False,False,True}"},
    {u"弧线2", u"{lac:-9.50,1.50,-3.50,-10.00,3.50,10.00,9.50,-1.50,True,False,False,False,False,True}"},
};

// "播放记号"
const TrecNvx4CatalogueItem Catalogue_Play[] = {
    {u"变速-->渐慢：在4拍的时间内，速度从120渐变到60.", u"{cpo:PT=120,60,4}"},
    {u"变速-->渐快：在3拍的时间内，速度从80渐变到130.", u"{cpo:PT=80,130,3}"},
    {u"变速：经过0.5拍的延时，然后在3.5拍的时间内，速度从100渐变到60，最后速度突变为120.", u"{cpo:PT=100,60,3.5,0.5,120}"},
    {u"变速：第1遍经过此音符时速度为120.", u"{cpo:PT1=120}"},
    {u"变速：第2遍经过此音符时速度为120.", u"{cpo:PT2=120}"},
    {u"音色：旋律音色为#1音色(钢琴)，过门音色为#125音色(二胡).", u"{cpo:PV={VM=1,VA=125}}"},
    {u"音色：旋律音色为钢琴，过门音色为二胡.", u"{cpo:PV={VM=钢琴,VA=二胡}}"},
    {u"音色：旋律音色为古筝.", u"{cpo:PV={VM=古筝}}"},
    {u"音色：过门音色为手风琴.", u"{cpo:PV={VA=手风琴}}"},
    {u"音色：所有声部设置成合成铜管乐1.", u"{cpo:PV={V=合成铜管乐1}}"},
    {u"音色：所有声部设置成合成铜管乐1，但第2声部是钢琴.", u"{cpo:PV={V=合成铜管乐1,V2=钢琴}}"},
    {u"音色：第1声部为手风琴音色，第2声部为#49音色(弦乐). 第3声部为#23音色(口琴).", u"{cpo:PV={V1=手风琴,V2=49,V3=23}}"},
    {u"音色：第2遍经过此音符时所有声部为钢琴音色.", u"{cpo:PV2={V=钢琴}}"},
    {u"效果-->八度双音：开启上方八度双音效果(仅第1声部有效).", u"{cpo:PV={E=OU}}"},
    {u"效果-->八度双音：开启下方八度双音效果(仅第1声部有效).", u"{cpo:PV={E=OD}}"},
    {u"效果-->双音色：开启双音色效果，叠加弦乐(仅第1声部有效).", u"{cpo:PV={E=D,VD=弦乐}}"},
    {u"效果-->八度双音：第1声部钢琴，同时开启上方八度双音效果.", u"{cpo:PV={V1=钢琴,E=OU}}"},
    {u"效果-->双音色：第1声部钢琴，叠加弦乐，形成双音色效果.", u"{cpo:PV={V1=钢琴,E=D,VD=弦乐}}"},
    {u"效果：取消八度双音效果.", u"{cpo:PV={E=O0}}"},
    {u"效果：取消双音色效果.", u"{cpo:PV={E=O0+D0}}"},
    {u"效果：同时取消八度双音和双音色效果.", u"{cpo:PV={E=O0+D0}}"},
    {u"效果-->渐弱：(所有通道)从初始音量(范围0..127)127均匀变化到30，持续时间4.0拍.", u"{cpo:PV={E=J127/30/4.0}}"},
    {u"效果-->渐强：(所有通道)从初始音量(范围0..127)80均匀变化到127，持续时间4.0拍.", u"{cpo:PV={E=J80/127/4.0}}"},
    {u"音量：第1通道(声部)的音量(范围0..127)设成100,第2通道(声部)的音量设成127.", u"{cpo:PV={Y1=100,Y2=127}}"},
    {u"音量：所有通道的音量(范围0..127)设成40，但第1声部通道音量127(突出第1声部).", u"{cpo:PV={Y=40,Y1=127}}"},
    {u"移调：(所有通道)高八度.", u"{cpo:PV={K=12}}"},
    {u"移调：(所有通道)第2遍经过此音符时降低3个key(半音).", u"{cpo:PV2={K=-3}}"},
    {u"节奏：禁用节奏.", u"{cpo:PR=InitNone}"},
    {u"节奏：设置缺省节奏为内置的第3种普通节拍器(方案3)(共有8种).", u"{cpo:PR=InitDefault,Metronome3}"},
    {u"节奏：设置缺省节奏为内置的第2种架子鼓节奏(方案2)(共有8种).", u"{cpo:PR=InitDefault,Jazz2}"},
    {u"节奏：设置缺省节奏为内置的第25种流行节奏(共有48种).", u"{cpo:PR=InitDefault,Popular25}"},
    {u"节奏：该小节禁用节奏.", u"{cpo:PR=FillIn,None}"},
    {u"节奏：该小节使用内置的第3种加花节奏(共有15种).", u"{cpo:PR=FillIn,FillIn3}"},
    {u"节奏：该小节的第1拍加入吊镲.", u"{cpo:PR=FillIn,InsertCrash}"},
    {u"节奏：从该小节开始使用新的缺省节奏：内置的第3种普通节拍器(方案3).", u"{cpo:PR=NewDefault,Metronome3}"},
    {u"节奏：自定义缺省节奏.", u"{cpo:PR=InitDefault,{(大鼓)_,(小鼓+镲)_}}"},
    {u"节奏：自定义加花节奏.", u"{cpo:PR=FillIn,{(大鼓+镲)_,(镲)_,(小鼓+镲)_,(镲)_,(0)_,(通1)_,(通2)}}"},
    {u"控制器：第1通道的11号控制器(Expression)设成100.", u"{cpo:PV={B1=100}}"},
    {u"控制器：第1通道的7号控制器(MainVolume)设成127.", u"{cpo:PV={C1=7/127}}"},
    {u"控制器：第1通道的64号控制器(Sustain)开启.", u"{cpo:PV={C1=64/127}}"},
    {u"控制器：第1通道的1号控制器(ModulationWheel)设成60.", u"{cpo:PV={C1=1/60}}"},
    {u"控制器：第1通道的0号控制器(MSB)设成2.", u"{cpo:PV={C1=0/2}}"},
    {u"控制器：第1通道的32号控制器(LSB)设成1.", u"{cpo:PV={C1=32/1}}"},
    {u"复杂音色：旋律音色为雨声(带有颤音).", u"{cpo:PV={VM=雨声,C1=1/127}}"},
    {u"复杂音色：旋律音色为失真吉他(带有颤音).", u"{cpo:PV={VM=失真吉他,C1=1/127}}"},
    {u"复杂音色：旋律音色为高八度双音外加双音色，雨声(带有颤音)+方波.", u"{cpo:PV={VM=雨声,E=OU+D,VD=方波,C1=1/50}}"},
    {u"复杂音色：旋律音色为双音色：二胡+笛子", u"{cpo:PV={VM=二胡,E=D,VD=笛子}}"},
};

// "划拍符号"
const TrecNvx4CatalogueItem Catalogue_BeatDrawing[] = {
    {u"4", u"{hpf:2/4,0,4.50,0.70,False,4}"},
    {u"2,2", u"{hpf:2/4,0,4.50,0.70,False,2,2}"},
    {u"3,1", u"{hpf:2/4,0,4.50,0.70,False,3,1}"},
    {u"1,3", u"{hpf:2/4,0,4.50,0.70,False,1,3}"},
    {u"2,1,1", u"{hpf:2/4,0,4.50,0.70,False,2,1,1}"},
    {u"1,1,2", u"{hpf:2/4,0,4.50,0.70,False,1,1,2}"},
    {u"1,2,1", u"{hpf:2/4,0,4.50,0.70,False,1,2,1}"},
    {u"8", u"{hpf:2/4,0,4.50,0.70,False,8}"},
    {u"4,4", u"{hpf:2/4,0,4.50,0.70,False,4,4}"},
    {u"6,2", u"{hpf:2/4,0,4.50,0.70,False,6,2}"},
    {u"2,6", u"{hpf:2/4,0,4.50,0.70,False,2,6}"},
    {u"4,2,2", u"{hpf:2/4,0,4.50,0.70,False,4,2,2}"},
    {u"2,2,4", u"{hpf:2/4,0,4.50,0.70,False,2,2,4}"},
    {u"2,4,2", u"{hpf:2/4,0,4.50,0.70,False,2,4,2}"},
    {u"6,1,1", u"{hpf:2/4,0,4.50,0.70,False,6,1,1}"},
    {u"1,1,6", u"{hpf:2/4,0,4.50,0.70,False,1,1,6}"},
    {u"12", u"{hpf:2/4,0,4.50,0.70,False,12}"},
    {u"4,4,4", u"{hpf:2/4,0,4.50,0.70,False,4,4,4}"},
    {u"2,2,4,4", u"{hpf:2/4,0,4.50,0.70,False,2,2,4,4}"},
    {u"4,2,2,4", u"{hpf:2/4,0,4.50,0.70,False,4,2,2,4}"},
    {u"4,4,2,2", u"{hpf:2/4,0,4.50,0.70,False,4,4,2,2}"},
    {u"16", u"{hpf:2/4,0,4.50,0.70,False,16}"},
    {u"三连音", u"{hpf:2/4,0,4.50,0.70,False,3,3,3}"},
    {u"虚线", u"{hpf:2/4,0,4.50,0.70,True,4}"},
    {u"单音1", u"{hpf:2/4,0,4.50,0.70,False,2}"},
    {u"单音2", u"{hpf:2/4,2,4.50,0.70,False,2}"},
    {u"单音3", u"{hpf:2/4,0,4.50,0.70,False,1}"},
    {u"单音4", u"{hpf:2/4,2,4.50,0.70,False,1}"},
    {u"单音5", u"{hpf:2/4,0,4.50,0.0,False,2}"},
    {u"单音6", u"{hpf:2/4,2,4.50,0.0,False,2}"},
    {u"3拍子1", u"{hpf:3/4,0,4.50,2.0,False,4,4,4}"},
    {u"3拍子2", u"{hpf:3/4,0,4.50,2.0,False,8,4}"},
    {u"3拍子3", u"{hpf:3/4,0,4.50,2.0,False,8,2,2}"},
    {u"3拍子4", u"{hpf:3/8,0,4.50,2.0,False,2,2,2}"},
    {u"3拍子5", u"{hpf:3/8,0,4.50,2.0,False,2,3,1}"},
};

// "其他"
const TrecNvx4CatalogueItem Catalogue_Others[] = {
    {u"多行文字-左对齐", u"第一行\\n还有第二行"},
    {u"多行文字-右对齐", u"{第一行\\n还有第二行}"},
    {u"分散对齐文字-单行", u"{sct:32.5,分散对齐的文字}"},
    {u"分散对齐文字-多行", u"{sct:32.5,分散对齐第一行;哈哈还有分散对齐第二行文字}"},
    {u"横线", u"{slh:12.5}"},
    {u"竖线", u"{slv:6.5}"},
    {u"横波浪线", u"{wlh:12.5}"},
    {u"竖波浪线", u"{wlv:12.5}"},
    {u"长休止", u"{ims:0,20,4}"},
    {u"间隔", u"Text1{gap:3.2}Text2"},
    {u"Unicode", u"\\x0034\\x0043"},
    {u"1=G 4/4 定弦", u"{1=G,4/4} ( 定弦 {5dd} {6dd} {1d} {2d} {5} {6} {1g} {2g})"},
    {u"矩形遮盖-纯白", u"{ovl:5.0,2.5,true}"},
    {u"矩形遮盖-半透明", u"{ovl:25.0,8.0,false}"},
};

// The order here is binding. A page's position is also its tab index, its slot in FGroups and the
// value InitPageIndex refers to, and the play page must stay at the position held by
// CataloguePage_Play: it is the eleventh entry, index 10. Inserting a page before it means raising
// that constant too. The sheet names matter as well, because AddCataloguePage compares two of them
// to add the beat-drawing notes and the line editor button; a renamed sheet would lose its extra
// without any error.
const TrecNvx4CataloguePage CataloguePages[] = {
    {u"常用短语", "tsOftenPhrase", "rdgOftenPhrase", Catalogue_OftenPhrase},
    {u"转调变速", "tsKeyAndTempo", "rdgKeyAndTempo", Catalogue_KeyAndTempo},
    {u"倚音和弦", "tsGraceAndChord", "rdgGraceAndChord", Catalogue_GraceAndChord},
    {u"和弦名称", "tsChordName", "rdgChordName", Catalogue_ChordName},
    {u"通用线条", "tsGeneralLine", "rdgGeneralLine", Catalogue_GeneralLine},
    {u"带框文字", "tsTextWithFrame", "rdgTextWithFrame", Catalogue_TextWithFrame},
    {u"圆圈音符", "tsNoteWithCircle", "rdgNoteWithCircle", Catalogue_NoteWithCircle},
    {u"图形", "tsFigure", "rdgFigure", Catalogue_Figure},
    {u"弧线", "tsArcs", "rdgArcs", Catalogue_Arcs},
    {u"折线曲线", "tsLinesAndCurves", "rdgLinesAndCurves", Catalogue_LinesAndCurves},
    {u"播放记号", "tsPlay", "cbbComplexPlay", Catalogue_Play},
    {u"划拍符号", "tsBeatDrawing", "rdgBeatDrawing", Catalogue_BeatDrawing},
    {u"其他", "tsOthers", "rdgOthers", Catalogue_Others},
};

// Shown as one note under the drop-down of the play page. The sample codes in it are plain text
// with no link to Catalogue_Play, so a change of notation has to be made in both places.
const char16_t* const PlayHelpLines[] = {
    u"==============================",
    u"播放记号用法说明",
    u"==============================",
    u"",
    u"midi有16个通道，其中第10通道固定为打击乐通道。",
    u"",
    u"NVX的各个声部的midi通道分配：",
    u"  第1至第8声部，分别使用midi的第1至第8通道。第9声部至第13声部，分别使用第12至第16通道。",
    u"  第1声部当中的圆括号括起来的部分，作为过门处理，依然使用第1通道(涉及到音色改变(ProgramChange))。",
    u"  播放模式为“自动”的临时声部，只能被识别为过门间奏，使用第9通道。",
    u"  第2段旋律略有不同的临时声部，使用第1通道。",
    u"  锣鼓经和节拍器(含架子鼓)，使用第10通道。",
    u"NVX播放窗口当中的“旋律音色”，对应的是第1至8通道，“过门音色”，对应的是第9通道。",
    u"",
    u"播放记号当中，设定音色、音量、移调时，均涉及到对通道的指定：",
    u"  (无)-->代表全部16个通道",
    u"  M-->代表旋律通道，就是第1至8总共8个通道",
    u"  A-->代表过门通道，就是第9通道",
    u"  G-->代表第10通道，就是打击乐通道",
    u"  D-->代表第11通道，就是双音色音效的第二音色通道.",
    u"  1-->代表第1通道",
    u"  2-->代表第2通道",
    u"  3-->代表第3通道",
    u"  ...",
    u"",
    u"播放记号当中，多数允许进行遍数控制，就是只有该播放记号所关联到的音符，在播放至指定遍数的时候，播放记号才起作用。",
    u"",
    u"目前分为四大类播放记号：自定义反复，任意变速，变换音色音效，变换打击乐节奏，分别显示成虚框的PO, PT, PV, PR字样(如果有遍数控制，还将显示出遍数)。",
    u"",
    u"自定义反复记号，由播放窗口当中的“自定义反复”按钮实现。",
    u"",
    u"任意变速记号，其格式为：",
    u"{cpo:PT=BPM_Start,BPM_End,ContiueTime_4th,DelayTime_4th,BPM_Old}",
    u"  通常使用前3项，后面2项是可选的。",
    u"  例1：{cpo:PT=100,60,3.5} 在3.5拍之内，速度从100渐变到60.",
    u"  例2：{cpo:PT=100,60,3.5,0.5,120} 先等0.5拍，再在3.5拍之内从100渐变到60，然后速度回到120.",
    u"",
    u"音色音效记号，其格式为逗号分隔的若干Item，每个Item可以是设定音色(V=)，设定音效(E=)，设定音量(Y=)，移调(K=)...",
    u"  音色值可以使用汉字，也可以使用音色序号(1..128)。",
    u"  例1：{cpo:PV={VM=1,VA=125}} 旋律用1号音色，过门用125号音色.",
    u"  例2：{cpo:PV={VM=古筝}} 旋律用古筝音色.",
    u"  例3：{cpo:PV={V=钢琴,V2=49}} 所有声部用钢琴，第2声部用49号音色.",
    u"  例4：{cpo:PV={E=OU}} 第1声部加上高八度双音.",
    u"  例5：{cpo:PV={E=D,VD=弦乐}} 第1声部叠加弦乐，成为双音色.",
    u"  例6：{cpo:PV={E=J127/30/4.0}} 在4拍之内音量从127渐变到30.",
    u"  例7：{cpo:PV={Y1=100,Y2=127}} 第1通道音量100，第2通道音量127.",
    u"  例8：{cpo:PV={K=12}} 所有通道升高八度.",
    u"  例9：{cpo:PV2={K=-3}} 第2遍经过时所有通道降低3个半音.",
    u"",
    u"打击乐节奏记号，其格式为：\"{cpo:PR=sType,sRhythmData}\"。sType有6种：",
    u"  'InitHMI'：使用播放窗口里选定的节奏(只能放在乐曲的第一个音符上)；",
    u"  'InitNone'：不使用节奏(只能放在乐曲的第一个音符上)；",
    u"  'InitDefault'：设定缺省节奏(只能放在乐曲的第一个音符上)；",
    u"  'NewDefault'：从本小节起换用新的缺省节奏(放在小节的第一个音符上)；",
    u"  'FillIn'：本小节使用加花节奏(放在小节的第一个音符上)；",
    u"  'InsertCrash'：本小节第1拍加入吊镲(放在小节的第一个音符上)。",
    u"  sRhythmData可以是内置节奏的名称，也可以是若干鼓组，比如{(36+45)_,(45)__,(镲)__}，其中(0)代表休止。",
    u"   目前，Metronome类别有8种，Jazz类别有8种, Popular类别有48种, FillIn类别有15种. ",
    u"  例1：{cpo:PR=InitNone}",
    u"  例2：{cpo:PR=InitDefault,Metronome3}",
    u"  例3：{cpo:PR=InitDefault,Jazz2}",
    u"  例4：{cpo:PR=InitDefault,Popular25}",
    u"  例5：{cpo:PR=NewDefault,Metronome3}",
    u"  例6：{cpo:PR=FillIn,FillIn3}",
    u"  例7：{cpo:PR=FillIn,InsertCrash}",
    u"  例8：{cpo:PR=InitDefault,{(大鼓)_,(小鼓+镲)_}}",
    u"",
    u"还允许进行遍数控制。比如：PT2=...代表第2遍进行相应的设置，PV35=...代表第3遍和第5遍进行的相应的设置。",
    u"",
    u"可以打开示范乐曲《两只老虎》《伦敦桥》《小星星》《欢乐颂》《茉莉花》《送别》，在其中试着添加播放记号并播放，听一听效果。",
};

// Shown beside the beat-drawing entries and describes the fields of their codes. Worked through
// for {hpf:2/4,0,4.50,0.70,False,2,1,1}: the strokes last 2+1+1 = 4 sixteenths, one quarter-note
// beat, and an eighth takes 0.70 x 4.50 = 3.15 mm of width. The ranges quoted are the usual ones
// and not limits; the catalogue itself also uses width factors of 0.0 and 2.0.
const char16_t* const BeatDrawingHelpLines[] = {
    u"==============================",
    u"划拍符号号用法说明",
    u"==============================",
    u"格式：",
    u"{hpf:Meter,StartBeatPos,Height,WidthCoef,bDashed,Duration1,Duration2,Duration3...}",
    u"其中：",
    u"Meter代表拍号。通常是2/4。对于3/8、6/8、3/4之类的3拍子，将会使用三角形符号。",
    u"StartBeatPos代表起始节拍位置，单位是16th，取值0到3之间。通常是0。",
    u"Height代表高度，单位是mm，通常在4.0到8.0之间。",
    u"WidthCoef代表每段线条(8th)的宽度系数，相对于高度Height的倍数。通常在0.50到1.00之间。",
    u"bDashed代表是否虚线，取值False或者True。",
    u"Duration是各段线条的持续时值，单位是16th。每段线条末端有箭头。",
    u"划拍符号是一种线条类符号，可以扩展模式下鼠标拖动两端改变长短，还可以按Ctrl+左右方向键调整长短。",
};

// One sentence cut by length into five pieces of seven characters, so the breaks fall inside
// words. A changed text has to be cut again for the narrow tip box.
const char16_t* const TipLines[] = {u"添加了特殊文字", u"之后，可以在扩", u"展模式下双击修", u"改，或者移动位", u"置调整大小等。"};

} // namespace

// The span views static arrays, so it stays valid for the whole run and the caller owns nothing.
std::span<const TrecNvx4CataloguePage> AttachTextCatalogue() { return CataloguePages; }

// Used for the preview and for reading a polyline code back into its editor. The text is handed on
// as it stands, with no check or escaping at this point, so half-typed or empty text from the code
// box arrives here too.
TrecNvx4SymbolAttachText AttachTextCatalogue_ToRecord(const QString& ACode)
{
    TrecNvx4SymbolAttachText record;
    record.InitializeToNormalText(ACode, fuAttachText1, {});
    return record;
}

// ===========================================================================
// TNvx4FormEditAttachText_GetABCText

TNvx4FormEditAttachText_GetABCText::TNvx4FormEditAttachText_GetABCText()
    : TNvx4HMIForm(QStringLiteral("TNvx4FormEditAttachText_GetABCText"), QStringLiteral("设置特殊文字"), 820, 600)
{
    // Has to exist before the page loop, since AddCataloguePage makes every sheet a child of it.
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    PageControl->setGeometry(12, 8, 680, 400);
    // One pass in table order: each call appends exactly one slot to FGroups and the tab is added
    // right after, which keeps tab i, FGroups[i] and table page i in step.
    for (const TrecNvx4CataloguePage& page : AttachTextCatalogue())
        PageControl->addTab(AddCataloguePage(page), QString::fromUtf16(page.Title));
    // Whether this box is seen is settled later, in SetHMIFromInfo.
    gbTip = AddGroupBox(QStringLiteral("gbTip"), QStringLiteral("说明"), QRect(700, 8, 108, 130));
    AddNote(QStringLiteral("memTip"), HMI_LinesOf(TipLines), QRect(6, 18, 98, 106), gbTip);
    // The one place where the current code lives. The preview, the line editor and the returned
    // result all read it from here, not from the selected entry.
    ledFinalText = AddLabeledEdit(QStringLiteral("ledFinalText"), QStringLiteral("ABC代码："), QRect(80, 416, 728, 24));
    QGroupBox* gbPreview = AddGroupBox(QStringLiteral("gbPreview"), QStringLiteral("预览"), QRect(12, 448, 680, 140));
    imgPreview = AddPreviewImage(QStringLiteral("imgPreview"), QRect(8, 18, 664, 114), gbPreview);
    // Edits already refresh the preview through textChanged; the button makes the same call on
    // request.
    AddButton(QStringLiteral("btnPreview"), QStringLiteral("预        览"), QRect(704, 470, 104, 25),
              [this] { UpdatePreview(); });
    AddOKCancelRemove(QRect(704, 520, 104, 25), QRect(704, 556, 104, 25), nullptr);
    // Connected only now on purpose. Adding the first tab to a QTabWidget already emits
    // currentChanged, and LoadCode would then reach for ledFinalText and imgPreview before they
    // were created.
    QObject::connect(PageControl, &QTabWidget::currentChanged, this, [this] { LoadCode(); });
    // Covers typing as well as the setText calls of EditLinesAndCurves and BuildPlayMark, which
    // therefore need no preview call of their own. LoadCode fills the box silently and has to
    // refresh the preview itself.
    QObject::connect(ledFinalText, &QLineEdit::textChanged, this, [this] { UpdatePreview(); });
}

// Builds one sheet and registers its list. The page index is not passed in but read from the
// current size of FGroups, so the method must run once per page, in table order, and every path
// through it must push exactly one slot.
QWidget* TNvx4FormEditAttachText_GetABCText::AddCataloguePage(const TrecNvx4CataloguePage& APage)
{
    auto* sheet = new QWidget(PageControl);
    sheet->setObjectName(QString::fromLatin1(APage.SheetName));
    QStringList texts;
    for (const TrecNvx4CatalogueItem& item : APage.Items)
        texts << QString::fromUtf16(item.Text);
    // Before the push, the size equals the index of the page being built: on the eleventh call ten
    // slots exist, which matches CataloguePage_Play.
    const bool bPlay = static_cast<int32_t>(FGroups.size()) == CataloguePage_Play;
    if (bPlay) {
        // The empty slot keeps the later pages aligned; without it the beat-drawing group would
        // land in slot 10 instead of 11. CurrentItemIndex takes the null as the sign to ask the
        // drop-down.
        FGroups.push_back(nullptr);
        AddLabel(QStringLiteral("lblPlayExamples"), QStringLiteral("用法举例："), QRect(8, 8, 70, 24), sheet);
        // Only the displayed text gets a number, counted from 1 while i counts from 0. Codes are
        // looked up by index, so the prefix never reaches them.
        for (qsizetype i = 0; i < texts.size(); ++i)
            texts[i] = Format("#%.02d  %s", static_cast<int32_t>(i + 1), texts[i]);
        cbbComplexPlay = AddComboBox(QString::fromLatin1(APage.ListName), texts, QRect(80, 8, 540, 24), sheet);
        // Selected before the signal is connected, because LoadCode must not run while the dialog
        // is still being built.
        cbbComplexPlay->setCurrentIndex(0);
        QObject::connect(cbbComplexPlay, &QComboBox::currentIndexChanged, this, [this] { LoadCode(); });
        AddButton(QStringLiteral("sbtnGetComplexPlaySymbolABCTextFromDialog"), QStringLiteral("..."),
                  QRect(626, 8, 40, 24), [this] { BuildPlayMark(); }, sheet);
        AddNote(QStringLiteral("memPlaySymbolHelp"), HMI_LinesOf(PlayHelpLines), QRect(8, 40, 658, 326), sheet)
            ->setFrameShape(QFrame::StyledPanel);
        // Leaves before the radio group code below, which would otherwise push a second slot for
        // this page.
        return sheet;
    }
    // These two pages are recognised by sheet name, so they can move within the table without a
    // change here, unlike the play page.
    const bool bBeat = QLatin1String(APage.SheetName) == QLatin1String("tsBeatDrawing");
    const bool bLines = QLatin1String(APage.SheetName) == QLatin1String("tsLinesAndCurves");
    // Rounds up so that no column needs more than twelve rows: 12 entries give 23 / 12 = 1 column,
    // 19 give 30 / 12 = 2, and the 35 beat-drawing entries give 46 / 12 = 3.
    const int columns = (static_cast<int>(texts.size()) + 11) / 12;
    // The beat-drawing list is narrowed to end at x = 308, which leaves room for its help note
    // from 316 to 666. The other lists use the full width up to 666.
    TQkRadioGroup* group = AddRadioGroup(QString::fromLatin1(APage.ListName), QString(), texts, columns,
                                         QRect(8, 8, bBeat ? 300 : 658, 358), sheet);
    // Gives the page a chosen entry from the start, so switching to its tab always finds a code to
    // load. The click handler follows afterwards, as the code box does not exist yet.
    group->SetItemIndex(0);
    // A click replaces whatever is in the code box, including text typed by hand; a change of tab
    // does the same.
    group->OnClick = [this] { LoadCode(); };
    FGroups.push_back(group);
    if (bBeat)
        AddNote(QStringLiteral("memBeatDrawing"), HMI_LinesOf(BeatDrawingHelpLines), QRect(316, 8, 350, 358), sheet);
    // Lies over the lower right part of the radio group, which this page's single column of eight
    // entries leaves free. It is created after the group so that it stacks above it and receives
    // the clicks.
    if (bLines)
        AddButton(QStringLiteral("btnEditLinesAndCurves"), QStringLiteral("编辑…"), QRect(560, 330, 100, 25),
                  [this] { EditLinesAndCurves(); }, sheet);
    return sheet;
}

// Prepares the dialog for showing. Just the usage flag and the start page are taken from AInfo; an
// incoming ABCText is not read, and the box starts with the code of the page's selected entry.
void TNvx4FormEditAttachText_GetABCText::SetHMIFromInfo(const TrecNvx4FormInfo_GetABCTextOfAttachText& AInfo)
{
    gbTip->setVisible(AInfo.bForExternalUsage);
    // Keeps setCurrentIndex from triggering LoadCode through currentChanged. That signal comes
    // only if the index really changes, so relying on it would leave the box unfilled when the
    // wanted page is already in front. The explicit call below loads exactly once in both cases.
    // The tab widget still switches its sheet, because its inner tab bar is a separate object and
    // is not blocked.
    const QSignalBlocker block(PageControl);
    // Out-of-range requests land on the nearest page: with thirteen pages, -1 becomes 0 and 99
    // becomes 12.
    PageControl->setCurrentIndex(std::clamp(AInfo.InitPageIndex, 0, PageControl->count() - 1));
    LoadCode();
}

void TNvx4FormEditAttachText_GetABCText::GetInfoFromHMI(TrecNvx4FormInfo_GetABCTextOfAttachText& AInfo) const
{
    // The defaults go in first so that the text written after them survives. Other values the
    // caller had set in AInfo are not preserved by this method.
    AInfo.SetToDefaultForInternalUsage();
    // Taken literally from the box, with no trimming or validation here; it can be empty or differ
    // from every catalogue entry.
    AInfo.ABCText = ledFinalText->text();
}

// Hides the difference between the radio groups and the drop-down of the play page. The result
// counts from 0 within the current page, and -1 means that nothing is chosen.
int32_t TNvx4FormEditAttachText_GetABCText::CurrentItemIndex() const
{
    const int page = PageControl->currentIndex();
    // QTabWidget reports -1 when it has no current tab; the upper bound keeps the index within the
    // slots built so far.
    if (page < 0 || page >= static_cast<int>(FGroups.size()))
        return -1;
    // A null slot belongs to the play page. On page 10 the drop-down answers, on page 12 the group
    // in FGroups[12] does.
    return FGroups[static_cast<size_t>(page)] ? FGroups[static_cast<size_t>(page)]->GetItemIndex()
                                              : cbbComplexPlay->currentIndex();
}

// Goes from the two indices to the table: page 1 with item 3 yields {3/4}. It reads the table
// afresh instead of the displayed captions, which differ from the codes.
void TNvx4FormEditAttachText_GetABCText::LoadCode()
{
    const int page = PageControl->currentIndex();
    const int item = CurrentItemIndex();
    QString code;
    // Both tests are needed before the casts: -1 turned into size_t would become a huge index.
    if (page >= 0 && item >= 0) {
        const std::span<const TrecNvx4CatalogueItem> items = AttachTextCatalogue()[static_cast<size_t>(page)].Items;
        if (item < static_cast<int>(items.size()))
            code = QString::fromUtf16(items[static_cast<size_t>(item)].Code);
    }
    // No change signal comes from this call, so the preview is drawn once, by the next line.
    // Dropping that line would leave the previous entry's picture standing.
    TQkMyUtilsVCL::LabeledEdit_SetText(ledFinalText, code);
    UpdatePreview();
}

// Builds everything anew from the box on each call and keeps nothing between calls, so it can be
// called at any time once the constructor has created the box and the preview image.
void TNvx4FormEditAttachText_GetABCText::UpdatePreview()
{
    const TrecNvx4SymbolAttachText record = AttachTextCatalogue_ToRecord(ledFinalText->text());
    // The symbol receives the address of the local record. Declaring the record first makes it
    // outlive the symbol, since locals are destroyed in reverse order.
    TNvx4SymbolAttachText symbol(&record);
    imgPreview->ShowSymbol(symbol, false);
}

// Opens the shape editor on the code currently in the box, so hand edits and earlier results are
// its starting point, not the catalogue entry.
void TNvx4FormEditAttachText_GetABCText::EditLinesAndCurves()
{
    TrecNvx4FormInfo_EditLinesAndCurves info;
    // Set before the attempt to read the box, whose return value is not used: the editor opens
    // whether or not the box holds a lac code.
    info.SetToDefault();
    SymbolAttachText_IsLinesAndCurves(AttachTextCatalogue_ToRecord(ledFinalText->text()), info.Data);
    // A false result leaves the box as it was. On success the new code replaces the text while the
    // radio selection stays, so the two may differ until an entry is clicked again.
    if (GetDialogProvider().ShowFormEditLinesAndCurves(info))
        ledFinalText->setText(TNvx4SymbolText::GetABCText_LinesAndCurves(info.Data));
}

// Starts from defaults every time. Unlike EditLinesAndCurves it does not read the box, so a play
// mark already there is not carried into the dialog, and accepting replaces it as a whole.
void TNvx4FormEditAttachText_GetABCText::BuildPlayMark()
{
    TrecFormInfo_GetComplexPlaySymbolABCText info;
    info.SetToDefault();
    if (GetDialogProvider().ShowFormGetComplexPlaySymbolABCText(info))
        ledFinalText->setText(info.ABCText);
}

// Info serves both directions: SetHMIFromInfo takes the start page and the usage flag from it, and
// GetInfoFromHMI resets it and stores the code in ABCText. A caller that needs its input values
// later should keep its own copy.
bool ShowFormEditAttachText_GetABCText(TrecNvx4FormInfo_GetABCTextOfAttachText& Info)
{
    return HMI_ShowForm<TNvx4FormEditAttachText_GetABCText>(Info);
}
