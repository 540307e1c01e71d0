#pragma once
// Touches of Plain Bob Minor with bobs and singles, rung by a band, and the
// method library in the program folder, opened at start-up with the usual
// settings; and the steps a ringer takes on them: Ctrl+M, a bob called by
// Ctrl+click, a touch replayed from a collection, Save as and the reopen.
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

#include "../unit/called_touch_fixture.h"
#include "started_program.h"

namespace tanvo {

inline const test::CallPlaces kMinorCalls = test::AtLeadEnd({"14"}, {"1234"}, 12);
inline const test::CalledTouch kTouch = test::CalledTouch(6).Rounds(4).Ring("Plain Bob Minor", "pbspbs", kMinorCalls).Rounds(10);

// A Minor touch rung with the 7th covering.
inline const test::CalledTouch kTouchOnSeven = test::CalledTouch(7).Rounds(4).Ring("Plain Bob Minor", "pbspbs", kMinorCalls).Rounds(10);

// The touch rung and the method library in the program folder, the touch
// opened at start-up with the usual settings.
struct Tower : Started {
    explicit Tower(const test::CalledTouch& touch = kTouch)
        : Started([&touch](const QString& folder) {
              WriteUsualSettings(folder);
              test::WriteTestLibrary(folder.toStdString() + "/CCCBR_lib");
              const std::string path = folder.toStdString() + "/touch.tnv";
              test::WriteBytes(path, tanvo_tools::EncodeTnv(touch.Bells(), test::Strike(touch.Rows())));
              return path;
          })
    {
        messages.clear();
    }
    // Ctrl+M: the method found and the touch followed; "Save touch?" answered No.
    void DetectMethod()
    {
        QVERIFY(QTest::qWaitForWindowActive(window()));
        QTest::keyClick(KeyTarget(window()), Qt::Key_M, Qt::ControlModifier);
        QCOMPARE(MessageTexts(), std::vector<std::string>{"Save touch?"});
        messages.clear();
    }
    // Ctrl+click at the row, and in the call dialog the bob picked from its
    // list (or the text typed into it and Enter), then Done.
    void CallBob(int row, const QString& typed = {})
    {
        CallDialogForm& d = program->CallDialog;
        bool seen = false;
        OnShow step("CallDialog", [&](QWidget*) {
            seen = true;
            QComboBox* bob = widget<QComboBox>(d.cmbBob);
            if (typed.isEmpty()) {
                ChooseItem(bob, "14");
                QTest::mouseClick(widget<QPushButton>(d.cmdDoneChooseCall), Qt::LeftButton);
            } else {
                GiveFocus(bob);
                QTest::keyClicks(bob, typed);
                QTest::keyClick(bob, Qt::Key_Return);
            }
        });
        CtrlClickRow(row);
        QVERIFY(seen);
    }
    // File, "Load touch script...": the title clicked, the start row typed, Done.
    void ReplayTouch(const std::string& collection, int title, const QString& startRow)
    {
        platform.answerFileDialog = [collection](const forms::FileDialogRequest&) -> std::optional<std::string> { return collection; };
        ClickMenuItem(window(), "File", "Load touch script...");
        TouchDialogForm& d = program->TouchDialog;
        QWidget* dialog = platform.WindowOf(d);
        QVERIFY(dialog && dialog->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        auto* titles = widget<QListWidget>(d.lstTitles);
        QTest::mouseClick(titles->viewport(), Qt::LeftButton, {}, titles->visualItemRect(titles->item(title)).center());
        auto* start = widget<QLineEdit>(d.txtStartRow);
        QTest::mouseClick(start, Qt::LeftButton);
        QTest::keyClicks(start, startRow);
        QTest::mouseClick(widget<QPushButton>(d.cmdDoneTouchSelect), Qt::LeftButton);
    }
    // File, "Save as..." to saved.tnv in the program folder: the line of the
    // touch information written beside it.
    std::string SaveAs()
    {
        const std::string saved = dir.path().toStdString() + "/saved.tnv";
        platform.answerFileDialog = [saved](const forms::FileDialogRequest&) -> std::optional<std::string> { return saved; };
        ClickMenuItem(window(), "File", "Save as...");
        return test::FileText(dir.path().toStdString() + "/saved.tvt");
    }
    // File, "Open (Tanvo)" on the file saved, with Yes to its touch information.
    void Reopen()
    {
        messages.clear();
        platform.answerMessage = [this](const forms::MsgBoxRequest& r) {
            messages.push_back(r);
            return r.buttons == forms::MsgButtons::YesNo ? forms::MsgResult::Yes : forms::MsgResult::OK;
        };
        ClickMenuItem(window(), "File", "Open (Tanvo)");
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
