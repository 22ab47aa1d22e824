// The retoucher's look: a dark theme, so that pictures, not the frame, catch the eye.
#pragma once

class QApplication;

namespace lumivo {

void ApplyTheme(QApplication& application);

}  // namespace lumivo
