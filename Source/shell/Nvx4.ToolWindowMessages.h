#pragma once
// The numbers of the messages the input tool windows post to the main
// window (the float tool, the ocarina and accordion tools, the virtual
// keyboard, the batch window), shared by the senders and the main window's handlers.

#include "MyUtils.Messages.h"

#include <cstdint>

// Float tool: the page (edit mode) chosen.
constexpr uint32_t WM_FLOATTOOL_PAGECHANGE = WM_USER + 200;
// Standard page: a non-note button clicked, a note button down and up.
constexpr uint32_t WM_FLOATTOOL_NONNOTEBUTTON = WM_USER + 201;
constexpr uint32_t WM_FLOATTOOL_NOTEBUTTONDOWN = WM_USER + 202;
constexpr uint32_t WM_FLOATTOOL_NOTEBUTTONUP = WM_USER + 203;
// Extend page: a move button (1 .. 4) or a favourite-keys command (5).
constexpr uint32_t WM_FLOATTOOL_EXTENDCHANGE = WM_USER + 204;
// Page and layout pages: a move button.
constexpr uint32_t WM_FLOATTOOL_PAGEMOVE = WM_USER + 205;
constexpr uint32_t WM_FLOATTOOL_LAYOUTMOVE = WM_USER + 206;
// A favourite-drum-pitch command; a standard-page move button (87 .. 90).
constexpr uint32_t WM_FLOATTOOL_DRUMPITCHCOMMAND = WM_USER + 207;
constexpr uint32_t WM_FLOATTOOL_STANDARDMOVE = WM_USER + 208;
// A core symbol, a text-font character, a favourite symbol, a favourite drum pitch chosen.
constexpr uint32_t WM_FLOATTOOL_CORESYMBOL = WM_USER + 210;
constexpr uint32_t WM_FLOATTOOL_TEXTFONTCHAR = WM_USER + 211;
constexpr uint32_t WM_FLOATTOOL_FAVORITEKEY = WM_USER + 212;
constexpr uint32_t WM_FLOATTOOL_FAVORITEDRUMPITCH = WM_USER + 213;
// The float tool was hidden.
constexpr uint32_t WM_FLOATTOOL_HIDE = WM_USER + 299;
// Ocarina tool: a button, a colour; the accordion and ocarina tools hidden.
constexpr uint32_t WM_TAODI_BUTTON = WM_USER + 400;
constexpr uint32_t WM_TAODI_COLOR = WM_USER + 401;
constexpr uint32_t WM_SHOUFENGQIN_HIDE = WM_USER + 498;
constexpr uint32_t WM_TAODI_HIDE = WM_USER + 499;
// Batch window: the address of a TrecNvx5AttachmentsOperation, sent (not
// posted), so the record lives until the main window has applied it.
constexpr uint32_t WM_ATTACHMENTSTOOL_BUTTONCLICK = WM_USER + 700;
// Virtual keyboard: a key index with its modifier bits.
constexpr uint32_t WM_VIRTUALKB_ITEM = WM_USER + 900;
