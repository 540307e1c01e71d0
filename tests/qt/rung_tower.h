#pragma once
// A touch of Plain Bob Minor with bobs and singles, rung by a band, and the
// method library in the program folder: the touch opened at start-up with
// the usual settings, for the tests that work methods and calls on it.
#include <QtTest>

#include "../unit/called_touch_fixture.h"
#include "started_program.h"

namespace tanvo {

inline const test::CallPlaces kMinorCalls = test::AtLeadEnd({"14"}, {"1234"}, 12);
inline const test::CalledTouch kTouch = test::CalledTouch(6).Rounds(4).Ring("Plain Bob Minor", "pbspbs", kMinorCalls).Rounds(10);

struct Tower : Started {
    Tower()
        : Started([](const QString& folder) {
              WriteUsualSettings(folder);
              test::WriteTestLibrary(folder.toStdString() + "/CCCBR_lib");
              const std::string path = folder.toStdString() + "/touch.tnv";
              test::WriteBytes(path, tanvo_tools::EncodeTnv(6, test::Strike(kTouch.Rows())));
              return path;
          })
    {
        messages.clear();
    }
    // Ctrl+click on the diagram at the row.
    void CtrlClickRow(int row)
    {
        Program& p = *program;
        forms::PictureBox& pic = p.Form1.Picture1;
        QWidget* w = platform.WidgetOf(pic);
        const double y = (row - p.Form1.VScroll.Value()) * p.RowHeight + p.RowHeight / 2.0;
        QTest::mouseClick(w, Qt::LeftButton, Qt::ControlModifier, QPoint(w->width() / 2, int(y * w->height() / pic.ScaleHeight())));
    }
};

}  // namespace tanvo
