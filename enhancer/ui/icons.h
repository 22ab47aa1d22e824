// The toolbar's line icons, drawn for the dark theme rather than loaded from files.
#pragma once

#include <QIcon>

namespace lumivo {

enum class Tool {
    Open, Save, Undo, Redo, ZoomIn, ZoomOut, ZoomFit, ActualPixels, Rotate, RotateLeft, FlipHorizontal, Previous, Next, Info,
    Colours, Sharpen, RedEye, Resize, Crop, Print, Hand, Brush, Picker, Palette
};

QIcon ToolIcon(Tool tool);
// The program's own icon: a lens over a photograph.
QIcon ProgramIcon();

}  // namespace lumivo
