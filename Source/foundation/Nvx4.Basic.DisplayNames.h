#pragma once
// The Chinese names under which the dialogs and menus list the note
// durations and the barline styles, in the order of their enumerations.

#include "Nvx4.Basic.Common.h"

#include <QString>
#include <QStringList>

// The 22 names indexed by TNvx4Duration: "无", "64分" ... "7条増时线".
const QStringList& Duration_DisplayNames();
// The name of a duration; empty outside the enumeration.
QString Duration_GetDisplayName(TNvx4Duration ADuration);
// The 8 names indexed by the barline style: "普通" ... "不可见".
const QStringList& BarlineStyle_DisplayNames();
