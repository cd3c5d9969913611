#include "Nvx4.Basic.OperationHints.h"

#include <algorithm>
#include <array>

namespace {

// The fixed part of a hint. A hint that takes a caller text shows
// Before + caller text + After; the others show Before.
struct THintRow {
    TNvx4OperationHintOption_ShowMode DefaultShowMode;
    bool DefaultModalResult;
    TNvx4OperationHintOption_Buttons Buttons;
    bool bTakesCallerText;
    const char16_t* Before;
    const char16_t* After;
};

constexpr THintRow HintRows[] = {
    {ohosmAlways, true, ohobYesNo, true,
     u"发现本文档的健康体检结果不佳：\r\n\r\n",
     u"\r\n\r\n提示：体检结果仅供参考。\r\n\r\n是否继续？\r\n\r\n建议选择“否”，然后打开健康体检面板(快捷键是Shift+F12)，查找修正问题，然后再导出。"}, // 0 ofhtCheckHealthWhenExport
    {ohosmAlways, true, ohobYesNo, false,
     u"发现“两端对齐”按钮处在松开状态，这意味着乐谱的右侧没有对齐到排版右边界。\r\n\r\n是否继续？\r\n\r\n注意：平常的编辑操作多数时候在“两端对齐”按钮松开状态下进行；\r\n在最终输出和打印时，通常需要“两端对齐”按钮按下。",
     u""}, // 1 ofhtCheckJustifyHorzAllWhenExport
    {ohosmAlways, true, ohobYesNo, false,
     u"文档还未保存！强烈建议您保存文档之后再导出！\r\n\r\n是否继续？\r\n\r\n选择“是”将不保存文档继续后续的操作.\r\n选择“否”将会终止当前操作.",
     u""}, // 2 ofhtCheckIfModifiedWhenExport
    {ohosmAlways, true, ohobYesNo, false,
     u"此功能用于在本软件内部实现高清打印乐谱. 可以指定打印的范围(打印哪些页面).\r\n\r\n在某些电脑上面，此功能打印出来的效果可能会不太清晰(可能与打印驱动有关).\r\n一旦出现此种情况，建议导出成为pdf或者word或者中高分辨率图片之后再在第三方软件当中实现打印.\r\n\r\n是否继续？",
     u""}, // 3 ofhtPrint_Before
    {ohosmAlways, true, ohobYesNo, false,
     u"此功能用于将乐谱导出成为常用的图像格式文件(png/gif/jpg等). 然后可以在其他电脑当中查看和打印.\r\n\r\n注意：如果文档较大，那么可能需要等待几秒钟.\r\n\r\n是否继续？",
     u""}, // 4 ofhtExportToImage_Before
    {ohosmAlways, true, ohobYesNo, true,
     u"已经导出生成了如下的图像文件：\r\n\r\n",
     u"\r\n\r\n(如果有多页乐谱，那么每页生成一个图像文件).\r\n\r\n把上述文件拷贝到其他电脑当中，就可以实现在其他电脑当中查看和打印了.\r\n\r\n是否要在资源管理器当中打开上述文件？\r\n\r\n注意：如果被360等安全软件报告有可疑操作，请选择允许操作。"}, // 5 ofhtExportToImage_After
    {ohosmAlways, true, ohobYesNo, false,
     u"此功能用于将乐谱导出成为高清矢量的pdf格式.\r\npdf格式是一种通用的文档格式，在印刷行业尤为通用.\r\n\r\n导出成为pdf之后，可以在其他电脑当中查看和打印，无需安装本软件或者专用字体.\r\n\r\n注意：如果文档较大，那么可能需要等待几秒钟.\r\n\r\n是否继续？",
     u""}, // 6 ofhtExportToPdf_Before
    {ohosmAlways, true, ohobYesNo, true,
     u"已经导出生成了如下的pdf文件：\r\n\r\n",
     u"\r\n\r\n把上述文件拷贝到其他电脑当中，就可以实现在其他电脑当中查看和打印了.\r\n\r\n是否要在资源管理器当中打开上述文件？\r\n\r\n注意：如果被360等安全软件报告有可疑操作，请选择允许操作。"}, // 7 ofhtExportToPdf_After
    {ohosmAlways, true, ohobYesNo, false,
     u"此功能用于将乐谱导出成为Word文档(.docx格式或者.doc格式)，然后可以拷贝到其他电脑当中查看、打印或者进一步排版(无需安装本软件或者专用字体).\r\n\r\n导出到Word文档之后，依然是高清矢量的. 如果出现了不清晰的情况，仅仅是表面现象(跟显示设置有关)，放大或者打印出来依然是清晰的.\r\n\r\n导出到Word文档之后，如果发现需要修改，应当回到本软件当中进行修改，再重新导出到Word即可.\r\n\r\n此功能要求此电脑当中安装有Word. 注意：WPS不算Word.\r\n\r\n注意1：如果文档较大，那么可能需要等待几秒钟.\r\n\r\n注意2：如果导出的Word文档在手机当中无法正常显示，请在菜单“工具-->选项”当中去掉“导出EMF时包含背景”的勾选，然后再重新导出..\r\n\r\n是否继续？",
     u""}, // 8 ofhtExportToWord_Before
    {ohosmAlways, true, ohobYesNo, true,
     u"已经将乐谱成功导出为如下的Word文档：\r\n\r\n",
     u"\r\n\r\n把上述文件拷贝到其他电脑当中，就可以在其他电脑当中查看和打印了.\r\n\r\n是否要在资源管理器当中打开上述文件？\r\n\r\n注意：如果被360等安全软件报告有可疑操作，请选择允许操作。"}, // 9 ofhtExportToWord_After
    {ohosmAlways, true, ohobYesNo, false,
     u"此功能用于将乐谱复制粘贴到Word/Wps/PPT/Excel当中. 粘贴过去之后依然是高清矢量的(EMF格式).\r\n\r\n默认的复制对象是光标所在的页.\r\n如果有选区(或者选框)，那么复制对象就是选区(或者选框)内部的音符及其附属的符号.\r\n\r\n此功能常用于编写论文、试卷、课件.\r\n\r\n是否继续？",
     u""}, // 10 ofhtExportToClipboard_Before
    {ohosmAlways, true, ohobOK, false,
     u"已经将指定内容复制到了Windows剪贴板当中。\r\n\r\n现在,您可以打开Word/PPT/WPS/Excel等应用程序，在其中进行粘贴.\r\n\r\n注意：如果发现粘贴过去不清晰，那只是表面现象(具体跟显示设置相关). 放大或者打印出来依然是清晰的.\r\n\r\n注意：粘贴过去之后，看起来是个图片. 如果还想修改其中的个别地方，应当在NVX软件当中修改之后再重新复制粘贴.",
     u""}, // 11 ofhtExportToClipboard_After
    {ohosmAlways, true, ohobYesNo, false,
     u"此功能用于将乐谱导出成为MIDI格式的音频文件，然后可以在其他作曲软件当中播放和再编辑(比如转换成mp3、添加伴奏、变调、某个声部单独播放等等).\r\n\r\n每个声部导出成为一个音轨(track).\r\n\r\n每个声部的音色可以在“播放”窗口当中单独设定.\r\n\r\n可以仅仅导出一个声部(在播放窗口当中设定).\r\n\r\n注意：如果文档较大，那么可能需要等待几秒钟.\r\n\r\n是否继续？",
     u""}, // 12 ofhtExportToMidi_Before
    {ohosmAlways, true, ohobYesNo, true,
     u"已经导出生成了如下的midi音频文件：\r\n\r\n",
     u"\r\n\r\n是否要在资源管理器当中打开上述文件？\r\n\r\n注意：如果被360等安全软件报告有可疑操作，请选择允许操作。"}, // 13 ofhtExportToMidi_After
    {ohosmAlways, true, ohobOK, true,
     u"发现您刚刚输入了字符\"",
     u"\"。您想做什么？\r\n----------------------------------------\r\n\r\n(1) 如果想输入旋律音符，请关闭汉字输入法（切换到英文状态）.\r\n\r\n(2) 如果想输入歌词，请先输入旋律，然后定位好光标按F8，或者鼠标双击音符.\r\n\r\n(3) 如果想在光标右侧插入文字，比如“此处省略8小节”，请按F5.\r\n\r\n(4) 如果想输入标题，请按F11.\r\n\r\n(5) 如果想输入位于音符上方(或下方)的文字，比如“稍快”，请按Ctrl+T.\r\n"}, // 14 ofhtChineseCharEntered
    {ohosmAlways, true, ohobYesNo, false,
     u"在此处插入回车将会把一个小节从中间断开。\r\n\r\n是否继续？",
     u""}, // 15 ofhtInsertReturnAfterNote
    {ohosmAlways, true, ohobOK, false,
     u"已经完成了选区声部的一变二. 是通过隐藏选区音符，然后添加上下两个临时声部来实现的.\r\n\r\n下一步，应当双击某个临时声部，进行相应的修改.\r\n\r\n注意1：临时声部可以在扩展模式下移动和删除.\r\n\r\n注意2：这两个临时声部均“自动对齐主声部”并且占位.",
     u""}, // 16 ofhtConvertSelectionToTwoBranches
    {ohosmAlways, true, ohobYesNo, false,
     u"准备将选中的多声部还原为单声部. 此操作将会：\r\n---------------------------------\r\n(1) 删除所有的(多声部用途)连谱号、声部名称、贯通小节线;\r\n(2) 取消所有段落的缩进;\r\n(3) 将所有音符、小节线等基本符号解锁(恢复自动排版);\r\n(4) 不会删除其他符号;\r\n(5) 注意：此操作是专门针对选区操作的.\r\n\r\n是否继续？",
     u""}, // 17 ofhtRestoreSystemToSinglePart
    {ohosmAlways, true, ohobOK, false,
     u"特殊标题已经添加成功.\r\n\r\n添加的特殊标题可以双击进行修改删除，鼠标可拖动位置(在页面模式下).\r\n\r\n注意：特殊标题不占用排版空间. 有可能需要连续敲回车来给它腾出空间.",
     u""}, // 18 ofhtTitleBlockAsPageSymbolAdded
    {ohosmAlways, true, ohobYesNo, false,
     u"此操作将会根据第一段歌词与音符之间的对应关系来添加必要的弧线(连线). 简称“一键反加弧线”.\r\n\r\n注意：此操作是针对整个文档进行的.\r\n\r\n注意：此操作不会删除已有的弧线.\r\n\r\n是否继续？",
     u""}, // 19 ofhtAddArcToFitLyric
    {ohosmAlways, true, ohobYesNo, false,
     u"即将以ABC代码的方法来直接添加临时声部.\r\n\r\n在即将弹出的对话框当中，有个“示范填写”和“帮助”按钮将是您的得力助手！\r\n\r\n也可随时点击“在线编辑”按钮，转入常规方式.\r\n\r\n是否继续？",
     u""}, // 20 ofhtAddAttachBranch
    {ohosmAlways, true, ohobOK, false,
     u"您刚刚添加了一个半边房子，其“自动对齐行边界”属性已被勾选. 这意味着它的末端将永远对齐排版边界.\r\n\r\n如果想修改这个房子的长度，应当双击这个房子，取消“自动对齐行边界”的勾选，然后就可以使用鼠标拖动其两端来调整长度了.",
     u""}, // 21 ofhtAttachFangZiAdded
    {ohosmAlways, true, ohobOK, false,
     u"已经进入行锁定模式。\r\n\r\n在行锁定模式下：\r\n\r\n(1) 调整音符间隔时，将只会影响到光标右侧音符的位置，其他所有符号的位置，包括本小节小节线的位置都不会改变。\r\n\r\n(2) 调整小节宽度时，将只会影响到本小节和下一个小节的宽度，从而影响到本小节小节线的位置，而其他小节小节线的位置不会改变\r\n\r\n(3)调整增时线间隔时，将只会影响到某一条增时线的位置，其他增时线的位置不会改变。\r\n\r\n(4) 注意：在行锁定模式下，无论“两端对齐”按钮松开或者按下时都可操作。\r\n\r\n如果您不是很清楚行锁定模式的含义，建议再按此按钮退出此模式。",
     u""}, // 22 ofhtLineLockButtonPressed
    {ohosmAlways, true, ohobOK, false,
     u"添加歌词段落时必须注意光标位置！\r\n\r\n要想从哪个音符开始添加歌词，就把光标定位到那个音符的右侧(注意不是音符下方)，然后按F8.\r\n\r\n要添加歌词段落，也可直接双击要添加歌词的音符.",
     u""}, // 23 ofhtAddLyricVerse_Invalid
    {ohosmAlways, true, ohobYesNo, false,
     u"添加歌词的要点：\r\n\r\n(1) 歌词附属于旋律(音符). 必须先录入旋律(音符)之后才能录入歌词。\r\n\r\n(2) 要想从哪个音符开始添加歌词，就把光标定位到那个音符的右侧(注意：不是下方，是右侧！)再按F8。也可以鼠标双击那个音符。\r\n\r\n(3) 建议先把旋律录入完毕再添加歌词，因为可以每次录入一整段歌词，尽量不要每次只录入一行或者一句.\r\n\r\n(4) 歌词添加之后将会自动对位，如果位置不合适，也可以方便的调整(比如可以在扩展模式下鼠标拖动歌词位置).\r\n\r\n(5) 第2段歌词的添加方法跟第1段完全相同，软件自动识别第几段歌词.\r\n\r\n(6) 双击已经添加的任一歌词，将会弹出“编辑歌词“对话框，进行修改和删除.\r\n\r\n是否继续？",
     u""}, // 24 ofhtAddLyricVerse_Before
    {ohosmAlways, true, ohobYesNo, false,
     u"即将从休止符开始添加歌词段落.\r\n\r\n警告：一般情况下不应当这样. 建议重新定位光标到普通音符的右侧，再开始添加歌词段落.\r\n\r\n是否继续？",
     u""}, // 25 ofhtAddLyricVerse_FromRestNote
    {ohosmAlways, true, ohobYesNo, false,
     u"“粘贴为临时声部”的操作步骤：\r\n\r\n(1) 在合适的地方(比如说文档末尾)，按照正常的方法录入临时声部的音符。\r\n\r\n(2) 选中这些音符，按Ctrl+C复制(也可Ctrl+X剪切)。\r\n\r\n(3) 将光标定位到需要添加临时声部的音符的右侧，点击“粘贴为临时声部”命令，或者按相应的快捷键Ctrl+F11。\r\n\r\n是否继续？",
     u""}, // 26 ofhtAddLyricVerse_PasteAsAttachBranch
    {ohosmAlways, true, ohobYesNo, false,
     u"“转换选区为临时声部”的操作步骤：\r\n\r\n(1) 在合适的地方(比如说文档末尾)，按照正常的方法录入临时声部的音符。\r\n\r\n(2) 选中这些音符，点击“转换选区为临时声部”，或者按相应的快捷键Alt+F11。\r\n\r\n是否继续？",
     u""}, // 27 ofhtAddLyricVerse_SelectionToAttachBranch
    {ohosmAlways, false, ohobYesNo, true,
     u"发现填写内容不够规范！\r\n\r\n",
     u"\r\n不规范的填写一方面可能会导致谱面效果不规范，另一方面也会导致播放效果有误.\r\n\r\n是否自动更正?"}, // 28 ofhtCorrectABCText
    {ohosmAlways, true, ohobYesNo, false,
     u"警告：附属符号拖离关联符号太远！是否继续？\r\n\r\n通常，如果想长距离移动某个符号，应当尽量采取剪切粘贴的办法.\r\n\r\n附属符号拖离关联符号太远，其副作用是容易在重新分行分页等过程当中出现排版错位.",
     u""}, // 29 ofhtDragAttachments
    {ohosmForce, true, ohobOK, true,
     u"操作完成. 提取的是第",
     u"声部.\r\n\r\n下一步将会改名另存此文档.\r\n\r\n注意：务必改名另存！否则可能会造成总谱文件被覆盖丢失！"}, // 30 ofhtAfterExtractPart
    {ohosmAlways, false, ohobYesNo, false,
     u"发现自从上次文件修改之后，已经有较长时间没有保存过了.\r\n\r\n建议您养成随手保存的习惯. \r\n\r\n保存文件的快捷键是Ctrl+S，工具栏当中也有个大大的“保存”按钮.\r\n\r\n是否现在就进行保存操作？",
     u""}, // 31 ofhtLongTimeNoSave
    {ohosmAlways, true, ohobOK, false,
     u"发现本文档页数过多！页数太多的副作用是导致编辑效率降低.\r\n\r\n建议每个文档不要超过10页. 可将长篇乐谱分解成若干小文档，分别导出之后在Word或者pdf软件当中合并.\r\n\r\n注意：这仅仅是个警告，并不影响后续操作。点击确定之后，操作将会继续进行。甚至，可以做到50页或者更多。",
     u""}, // 32 ofhtBigDoc
    {ohosmAlways, true, ohobOK, false,
     u"即将开始播放，并同时进行录音录屏.\r\n\r\n播放停止后，稍等片刻，将会自动生成mp3和mp4文件.\r\n\r\n可随时主动停止播放(按ESC键，或者点击停止按钮).",
     u""}, // 33 ofhtExportToMp3Mp4_Before
    {ohosmForce, true, ohobYesNo, true,
     u"已经成功导出如下文件：\r\n\r\n",
     u"\r\n\r\n是否要在资源管理器当中打开上述文件？\r\n\r\n注意：如果被360等安全软件报告有可疑操作，请选择允许操作。"}, // 34 ofhtExportToMp3Mp4_After
    {ohosmForce, true, ohobOK, false,
     u"您正在试图修改“段落数量”参数到一个不为1的数值！\r\n\r\n此参数绝大多数时候都应当等于1。其余数值仅用于特殊场合！\r\n如果您不十分清楚此参数的含义，应放弃修改.",
     u""}, // 35 ofhtVerseCountGreaterThanOne
    {ohosmAlways, false, ohobYesNo, true,
     u"发现您在播放期间调整过播放速率. 是否想将播放结束时的速度(BPM=",
     u")自动设置为本曲的初始播放速度？\r\n\r\n如果选择“是”，那么以后播放时将不再需要调整播放速率.\r\n\r\n另：可以手动设置播放速度。方法是在标题的速度表情当中，写入“{J=120}”之类."}, // 36 ofhtChangeTempoWhenExitPlay
    {ohosmAlways, true, ohobOK, true,
     u"",
     u""}, // 37 ofhtAudioInputDeviceWaringWhenMp3Mp4
    {ohosmAlways, true, ohobYesNo, false,
     u"已经批量导出完成。\r\n\r\n是否要在资源管理器当中打开导出文件夹？\r\n\r\n注意：如果被360等安全软件报告有可疑操作，请选择允许操作。",
     u""}, // 38 ofhtMultiExports_After
    {ohosmForce, true, ohobYesNo, false,
     u"已经导入MIDI生成了各个声部的分谱。\r\n\r\n是否要将各个分谱合成总谱？",
     u""}, // 39 ofhtImportMidi_After
    {ohosmAlways, true, ohobOK, false,
     u"发现该文档没有设定初始速度，将会按照每分钟120拍的速度来播放。 \r\n\r\n设定初始速度的最常用的方法，就是在标题的速度表情当中进行设定。格式为\"{J=80}欢快地\"之类。\r\n\r\n当然，还可以给乐谱的第一个音符添加变速记号(快捷键是Ctrl+J)来设定初始速度。必要时可以隐藏该变速记号。\r\n\r\n注1：播放开始后，还可以调整播放速率。\r\n\r\n注2：在乐谱的任何地方，均可使用Ctrl+J来变速。",
     u""}, // 40 ofhtShowPlayWindow
    {ohosmAlways, true, ohobOK, false,
     u"此功能可以将简谱图片识别生成nvxabc文件，然后可以用本软件打开后进行修改、播放、导出。\r\n\r\n此功能对图片质量有一定要求，并且只能识别出乐谱的基础部分。继续完善。",
     u""}, // 41 ofhtOnlineOCR

};
static_assert(std::size(HintRows) == OperationHintTypeCount);

bool IsHintType(TNvx4OperationHintType AType) { return static_cast<int32_t>(AType) < OperationHintTypeCount; }

std::array<TrecNvx4OperationHintData, OperationHintTypeCount>& OperationHintDataArray()
{
    static std::array<TrecNvx4OperationHintData, OperationHintTypeCount> table;
    return table;
}

} // namespace

TNvx4OperationHintOption_ShowMode OperationHint_GetDefaultShowMode(TNvx4OperationHintType AType)
{
    return IsHintType(AType) ? HintRows[AType].DefaultShowMode : ohosmAlways;
}

void OperationHintData_InitializeAll()
{
    for (int32_t t = 0; t < OperationHintTypeCount; ++t)
        OperationHintData_Build(static_cast<TNvx4OperationHintType>(t), QString());
}

void OperationHintData_Build(TNvx4OperationHintType AType, const QString& AText)
{
    if (!IsHintType(AType))
        return;
    const THintRow& row = HintRows[AType];
    TrecNvx4OperationHintData& entry = OperationHintDataArray()[AType];
    entry.DefaultShowMode = row.DefaultShowMode;
    entry.DefaultModalResult = row.DefaultModalResult;
    entry.Buttons = row.Buttons;
    entry.strHint = QString::fromUtf16(row.Before);
    if (row.bTakesCallerText)
        entry.strHint += AText + QString::fromUtf16(row.After);
}

TrecNvx4OperationHintData* OperationHintData_GetPtr(TNvx4OperationHintType AType)
{
    return IsHintType(AType) ? &OperationHintDataArray()[AType] : nullptr;
}

std::array<bool, OperationHintTypeCount>& OperationHintShownArray()
{
    static std::array<bool, OperationHintTypeCount> shown{};
    return shown;
}

bool OperationHint_IsToShow(TNvx4OperationHintType AType)
{
    if (!IsHintType(AType))
        return false;
    switch (GetApplicationOptions().OperationHintShowModeArray[AType]) {
    case ohosmNever: return false;
    case ohosmOnce: return !OperationHintShownArray()[AType];
    default: return true;
    }
}

void OperationHintShowModes_SetToDefault(std::span<TNvx4OperationHintOption_ShowMode> AArray)
{
    const size_t count = std::min<size_t>(AArray.size(), OperationHintTypeCount);
    for (size_t t = 0; t < count; ++t)
        AArray[t] = OperationHint_GetDefaultShowMode(static_cast<TNvx4OperationHintType>(t));
}

void OperationHintShowModes_SetAll(std::span<TNvx4OperationHintOption_ShowMode> AArray,
                                   TNvx4OperationHintOption_ShowMode AMode)
{
    for (TNvx4OperationHintOption_ShowMode& mode : AArray)
        if (mode != ohosmForce)
            mode = AMode;
}
