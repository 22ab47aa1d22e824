#include "theme.h"

#include <QApplication>
#include <QPalette>
#include <QStyleFactory>

namespace lumivo {

void ApplyTheme(QApplication& application) {
    application.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QPalette p;
    const QColor window(43, 43, 46), base(30, 30, 32), text(228, 228, 230), accent(77, 163, 255);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, window);
    p.setColor(QPalette::ToolTipBase, QColor(60, 60, 64));
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, QColor(52, 52, 56));
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::Highlight, accent);
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Link, accent);
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, QColor(120, 120, 124));
    application.setPalette(p);
    application.setStyleSheet(QStringLiteral(
        "QToolBar { background: #2b2b2e; border: none; padding: 4px; spacing: 4px; }"
        "QToolButton { border-radius: 6px; padding: 4px; }"
        "QToolButton:hover { background: #3d3d42; }"
        "QToolButton:pressed, QToolButton:checked { background: #4a4a50; }"
        "QStatusBar { background: #232326; color: #b8b8bc; }"
        "QStatusBar QLabel { color: #b8b8bc; }"
        "QMenuBar { background: #2b2b2e; }"
        "QProgressBar { border: 1px solid #55555a; border-radius: 3px; background: #1e1e20; }"
        "QProgressBar::chunk { background: #4da3ff; border-radius: 2px; }"));
}

}  // namespace lumivo
