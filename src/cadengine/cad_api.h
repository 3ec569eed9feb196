// The CAD engine calls, by their usual names and argument orders, over 32-bit handles of the
// current engine (cadengine/engine.h). Handle 0 means none; a call on a handle that is 0, stale
// (purged or deleted) or of another kind does nothing and returns 0. Coordinates are drawing
// units (cm), z is ignored; angles are radians unless CadSetAngleUnit(0) asked for degrees. Texts
// are UTF-8. The window calls only keep records here and tell the view backend when one is plugged in.
//
// Calls provided:
//   set-up      CadSetColor CadSetParam CadSetMsgTitle CadSetCharQuality CadSetDrawCheckStep
//               CadSetShowCross CadMenuClear CadMenuAdd CadSetDefaultFont CadSetString
//               CadOnEventMouseMove CadOnEventMouseDown CadOnEventKeyDown CadOnEventView
//   drawing     CadCreate CadDelete CadPurge CadRegen CadUpdate CadWndCreate CadWndResize
//               CadWndRedraw CadGetWindow CadExecute CadPutPaintMark CadSnapPutMode CadSnapPutOn
//   styles      CadFontsList CadAddTStyle CadTStyleGetID CadSetCurTStyle CadSetCurLinetypeByName
//               CadAddLinetypeF CadLinetypePutScale CadAddLayer CadLayerPutLock
//               CadSetCurLayerByName CadGetCurLayer CadSetCurLayer CadAddDimStyle
//               CadSetCurDimStyleByName CadGetCurDimStyle CadDimStylePutPrecision
//               CadDimStylePutZeroSup CadDimStylePutArrow CadDimStylePutArrowSize
//               CadDimStylePutColor CadDimStylePutExtBeyond CadDimStylePutExtOffset
//               CadDimStylePutTextHeight CadDimStylePutTextPlace CadDimStylePutTextStyleID
//               CadDimStylePutRound CadAddMlineStyle CadMlineStylePutColor CadMlineStylePutOffset
//               CadSetCurMlineStyleByName CadSetTextHeight CadSetTextAlign CadSetAngleUnit
//   entities    CadClearVertices CadAddVertex CadAddPolyline CadAddMline CadAddLine CadAddCircle
//               CadAddArc CadAddText CadAddText2 CadAddHatchPath CadAddHatch CadAddDimPoint
//               CadAddDim CadDimPutText CadDimPutPoint CadAddEdge
//   blocks      CadAddBlock CadBlockAddEntity CadBlockGetID CadAddInsBlock CadAddInsBlockM
//   edit/query  CadEntityPutUserData CadEntityGetUserData CadEntityPutColor CadEntityPutLocked
//               CadEntityGetType CadEntityErase CadEntityCopy CadEntityMirror CadEntityMove
//               CadEntityTrim CadEntityExtend CadPlinePutWidth CadPlineGetWidth CadPlineGetLength
//               CadPlineGetNumVers CadPlineGetVer CadLineGetX1 CadLineGetY1 CadLineGetX2
//               CadLineGetY2 CadGetEntityByID
//   walk/select CadGetFirstEntity CadGetNextEntity CadGetEntityByCursor CadSelClear
//               CadSelectEntity CadSelectByDist CadSelMirror CadSelRotate CadSelExplode CadSelJoin
//   extents     CadGetExtentLeft CadGetExtentRight CadGetExtentTop CadGetExtentBottom
//               CadGetExtentRect
//   print       CadPrintPutOrient CadPrintPutRect CadPrintPutScale CadPrintPutOffset
//               CadPrintAtCenter CadPrintGetResult (printing itself is CadExecute 901, or 902
//               with the print dialog, done by the view)
//   files       CadSetDwgVersion CadSetDxfVersion CadSetFileFilter CadFileSaveAs CadFileOpen
//               CadGetShortFileName
#pragma once

#include "cadengine/engine.h"

#include <cstdint>
#include <string>

namespace vendrix {

using CadHandle = cadengine::CadHandle;

// RGB value as the set-up passes it (red in the low byte).
inline constexpr std::int32_t CadRGB(int r, int g, int b) {
    return static_cast<std::int32_t>(cadengine::MakeColorRef(r, g, b));
}

// --- engine-wide set-up
int CadSetColor(int index, std::int32_t rgb);
int CadSetParam(int code, int value);
int CadSetMsgTitle(const std::string& title);
int CadSetCharQuality(int quality);
int CadSetDrawCheckStep(int step);
int CadSetShowCross(int show);
int CadMenuClear(int menu);
int CadMenuAdd(int menu, const std::string& text, int command);
int CadSetDefaultFont(const std::string& fontFile);
int CadSetString(int id, const std::string& text);
int CadOnEventMouseMove(cadengine::MouseHandler handler);
int CadOnEventMouseDown(cadengine::MouseHandler handler);
int CadOnEventKeyDown(cadengine::KeyHandler handler);
int CadOnEventView(cadengine::ViewHandler handler);

// --- drawings and windows
CadHandle CadCreate();
int CadDelete(CadHandle h);
int CadPurge(CadHandle h, int flag);
int CadRegen(CadHandle h);
int CadUpdate(CadHandle h);
CadHandle CadWndCreate(CadHandle h, void* parent, int style, int x, int y, int width, int height);
int CadWndResize(CadHandle w, int x, int y, int width, int height);
int CadWndRedraw(CadHandle w);
CadHandle CadGetWindow(CadHandle h);
int CadExecute(CadHandle h, CadHandle w, int command);
int CadPutPaintMark(CadHandle h, int mark);
int CadSnapPutMode(CadHandle h, int mode);
int CadSnapPutOn(CadHandle h, int on);

// --- styles
int CadFontsList(CadHandle h);
CadHandle CadAddTStyle(CadHandle h, const std::string& name, const std::string& fontFile);
std::int32_t CadTStyleGetID(CadHandle style);
int CadSetCurTStyle(CadHandle h, CadHandle style);
CadHandle CadSetCurLinetypeByName(CadHandle h, const std::string& name);
CadHandle CadAddLinetypeF(CadHandle h, const std::string& name, const std::string& file);
int CadLinetypePutScale(CadHandle lineType, double scale);
CadHandle CadAddLayer(CadHandle h, const std::string& name, int color, CadHandle lineType, int lineWeight);
int CadLayerPutLock(CadHandle layer, int lock);
CadHandle CadSetCurLayerByName(CadHandle h, const std::string& name);
CadHandle CadGetCurLayer(CadHandle h);
int CadSetCurLayer(CadHandle h, CadHandle layer);
CadHandle CadAddDimStyle(CadHandle h, const std::string& name);
CadHandle CadSetCurDimStyleByName(CadHandle h, const std::string& name);
CadHandle CadGetCurDimStyle(CadHandle h);
// (linear decimals, angular decimals); a negative count shows as many as needed
int CadDimStylePutPrecision(CadHandle style, int angular, int linear);
// (leading, trailing): 1 suppresses leading zeros / trailing zeros
int CadDimStylePutZeroSup(CadHandle style, int leading, int trailing);
// slot 4 first arrow, 5 second arrow, 6 leader; kind: 0 none, 1 closed filled, 2 open, 3 dot, 5 oblique stroke
int CadDimStylePutArrow(CadHandle style, int slot, int kind);
int CadDimStylePutArrowSize(CadHandle style, double size);
// slot 1 dimension line, 2 extension lines, 3 text
int CadDimStylePutColor(CadHandle style, int slot, int color);
int CadDimStylePutExtBeyond(CadHandle style, double distance);
int CadDimStylePutExtOffset(CadHandle style, double distance);
int CadDimStylePutTextHeight(CadHandle style, double height);
// 9 above the line along it, 5 in a break of the line along it, 6 in a break, horizontal
int CadDimStylePutTextPlace(CadHandle style, int place);
int CadDimStylePutTextStyleID(CadHandle style, std::int32_t textStyleId);
int CadDimStylePutRound(CadHandle style, double round);
CadHandle CadAddMlineStyle(CadHandle h, const std::string& name);
int CadMlineStylePutColor(CadHandle style, int line, int color);
int CadMlineStylePutOffset(CadHandle style, int line, double offset);
CadHandle CadSetCurMlineStyleByName(CadHandle h, const std::string& name);
int CadSetTextHeight(CadHandle h, double height);
int CadSetTextAlign(CadHandle h, int align);
// 0 degrees, 3 radians (the default); engine-wide, kept from one drawing to the next
int CadSetAngleUnit(int unit);

// --- entities (each returns the new entity)
int CadClearVertices();
int CadAddVertex(double x, double y, double z);
// fit 0 (straight segments); closed 0 open, 1 closed
CadHandle CadAddPolyline(CadHandle h, int fit, int closed);
CadHandle CadAddMline(CadHandle h, int closed);
CadHandle CadAddLine(CadHandle h, double x1, double y1, double z1, double x2, double y2, double z2);
CadHandle CadAddCircle(CadHandle h, double x, double y, double z, double radius);
CadHandle CadAddArc(CadHandle h, double x, double y, double z, double radius, double start, double end);
CadHandle CadAddText(CadHandle h, const std::string& text, double x, double y, double z);
// align: 0 left, 1 centred, 2 right, on the baseline at (x, y); 4 centred both ways on (x, y)
// (3 and 5 stand as 0 and 4). The same codes for CadSetTextAlign.
CadHandle CadAddText2(CadHandle h, const std::string& text, double x, double y, double z, int align,
                      double height, double widthFactor, double angle, double oblique);
// Registers the boundary (a circle or a closed polyline) of the next hatch.
int CadAddHatchPath(CadHandle boundary);
// A hatch over the registered boundaries, which are then forgotten; an empty pattern name is a solid fill.
CadHandle CadAddHatch(CadHandle h, const std::string& patternFile, const std::string& patternName, double scale,
                      double angle);
int CadAddDimPoint(int index, double x, double y, double z);
// kind 1 horizontal, 2 vertical, 3 aligned, 7 angular
CadHandle CadAddDim(CadHandle h, int kind);
int CadDimPutText(CadHandle dim, const std::string& text);
int CadDimPutPoint(CadHandle dim, int index, double x, double y, double z);
int CadAddEdge(CadHandle e);

// --- blocks
CadHandle CadAddBlock(CadHandle h, const std::string& name, double x, double y, double z);
int CadBlockAddEntity(CadHandle block, CadHandle e);
std::int32_t CadBlockGetID(CadHandle block);
CadHandle CadAddInsBlock(CadHandle h, std::int32_t blockId, double x, double y, double z, double scale, double angle);
CadHandle CadAddInsBlockM(CadHandle h, std::int32_t blockId, double x, double y, double z, double scale, double angle,
                          int columns, int rows, double columnSpacing, double rowSpacing);

// --- entity queries and edits
int CadEntityPutUserData(CadHandle e, std::int32_t data);
std::int32_t CadEntityGetUserData(CadHandle e);
int CadEntityPutColor(CadHandle e, int color);
int CadEntityPutLocked(CadHandle e, int locked);
int CadEntityGetType(CadHandle e);
int CadEntityErase(CadHandle e, int erase);
CadHandle CadEntityCopy(CadHandle e);
int CadEntityMirror(CadHandle e, double x1, double y1, double z1, double x2, double y2, double z2);
int CadEntityMove(CadHandle e, double dx, double dy, double dz);
int CadEntityTrim(CadHandle e, double x, double y);
int CadEntityExtend(CadHandle e, double x, double y);
int CadPlinePutWidth(CadHandle e, double width);
double CadPlineGetWidth(CadHandle e);
double CadPlineGetLength(CadHandle e);
int CadPlineGetNumVers(CadHandle e);
int CadPlineGetVer(CadHandle e, int index, double& x, double& y, double& z);
double CadLineGetX1(CadHandle e);
double CadLineGetY1(CadHandle e);
double CadLineGetX2(CadHandle e);
double CadLineGetY2(CadHandle e);
CadHandle CadGetEntityByID(CadHandle h, std::int32_t id);

// --- walk, pick, select
CadHandle CadGetFirstEntity(CadHandle h);
CadHandle CadGetNextEntity(CadHandle h, CadHandle e);
CadHandle CadGetEntityByCursor(CadHandle h);
int CadSelClear(CadHandle h);
int CadSelectEntity(CadHandle h, CadHandle e, int flag);
int CadSelectByDist(CadHandle h, double x, double y, double z, double distance, int flag1, int flag2);
int CadSelMirror(CadHandle h, double x1, double y1, double z1, double x2, double y2, double z2);
int CadSelRotate(CadHandle h, double x, double y, double z, double angle);
int CadSelExplode(CadHandle h);
CadHandle CadSelJoin(CadHandle h, double tolerance);

// --- extents and print
double CadGetExtentLeft(CadHandle h);
double CadGetExtentRight(CadHandle h);
double CadGetExtentTop(CadHandle h);
double CadGetExtentBottom(CadHandle h);
int CadGetExtentRect(CadHandle h, double& left, double& bottom, double& right, double& top);
int CadPrintPutOrient(int orientation);
int CadPrintPutRect(double left, double bottom, double right, double top);
int CadPrintPutScale(double scale);
int CadPrintPutOffset(double x, double y);
int CadPrintAtCenter(int centre);
// How the last print command ended: 0 no print ran (no view to print), 1 printed, 2 cancelled in the
// print dialog, 3 failed. `pdfFile` gets the PDF file written or attempted, empty for a printer.
int CadPrintGetResult(std::string* pdfFile = nullptr);

// --- files
int CadSetDwgVersion(int version);
int CadSetDxfVersion(int version);
int CadSetFileFilter(int filter);
// Format by the name's extension: ".dxf" DXF (R14 for version 6, else 2000), ".dwg" DWG (through
// the plugged-in writer), anything else the native format. Returns 1 when written, 0 otherwise
// (the reason in CurrentEngine().lastError).
int CadFileSaveAs(CadHandle h, CadHandle w, const std::string& fileName);
// Replaces the drawing by a native file. Returns 1 when read, 0 otherwise (the drawing's
// contents are left as they were, it names no file any more, and the reason is in
// CurrentEngine().lastError).
int CadFileOpen(CadHandle h, CadHandle w, const std::string& path);
// The drawing's file name without its folder; returns its length.
int CadGetShortFileName(CadHandle h, std::string& buffer);

} // namespace vendrix
