// "Copy Chromatogram...": the dialog's settings, the command's enabling and
// the picture it leaves on the clipboard.
#include "platform/command_ids.h"
#include "platform/ui_services.h"
#include "view/copy_chromatogram_dlg.h"
#include "modal_dialogs.h"
#include "view_editing_fixture.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSpinBox>

namespace {

struct DialogValues {
    int xScale;
    int yScale;
    int pen;
    bool numbers;
};

void fill(QDialog& dialog, const DialogValues& values)
{
    dialog.findChild<QSpinBox*>(QStringLiteral("xScale"))->setValue(values.xScale);
    dialog.findChild<QSpinBox*>(QStringLiteral("yScale"))->setValue(values.yScale);
    dialog.findChild<QSpinBox*>(QStringLiteral("pen"))->setValue(values.pen);
    dialog.findChild<QCheckBox*>(QStringLiteral("numbers"))->setChecked(values.numbers);
}

void press(QDialog& dialog, const char* button)
{
    dialog.findChild<QPushButton*>(QLatin1String(button))->click();
}

class CopyChromatogramTest : public ViewEditingTest {
protected:
    void SetUp() override
    {
        ViewEditingTest::SetUp();
        defaultPictureSettings();
    }
    static void defaultPictureSettings()
    {
        settings::pictureXScale = 100;
        settings::pictureYScale = 100;
        settings::picturePen = 3;
        settings::pictureNumbering = 1;
    }
    CommandRoute route() { return {view.get(), &doc}; }

    // Runs the command, answering its dialog with values and button.
    QImage copyWith(const DialogValues& values, const char* button = "copy")
    {
        ScopedUiServices scoped(ui);
        whenDialogOpens([values, button](QDialog& dialog) {
            fill(dialog, values);
            press(dialog, button);
        });
        EXPECT_TRUE(runCommand(route(), ID_EDIT_COPY_CHROMATOGRAM));
        return QImage::fromData(ui.clipboardImage, "PNG");
    }

    ScriptedUiServices ui;
};

TEST_F(CopyChromatogramTest, DialogOpensWithThePictureSettings)
{
    settings::pictureXScale = 40;
    settings::pictureYScale = 250;
    settings::picturePen = 7;
    settings::pictureNumbering = 0;
    CExportCgDlg dialog;
    EXPECT_EQ(dialog.windowTitle(), "Copy Chromatogram");
    const PictureOptions shown = dialog.options();
    EXPECT_EQ(shown.xScale, 40);
    EXPECT_EQ(shown.yScale, 250);
    EXPECT_EQ(shown.penWidth, 7);
    EXPECT_FALSE(shown.numbers);
}

TEST_F(CopyChromatogramTest, CopyStoresTheSettingsAndCancelLeavesThem)
{
    struct Case {
        const char* button;
        int32_t xScale, yScale, pen, numbering; // the settings afterwards
    };
    const Case cases[] = {
        {"copy", 50, 200, 1, 0},
        {"cancel", 100, 100, 3, 1},
    };
    for (const Case& c : cases) {
        defaultPictureSettings();
        copyWith({50, 200, 1, false}, c.button);
        EXPECT_EQ(settings::pictureXScale, c.xScale) << c.button;
        EXPECT_EQ(settings::pictureYScale, c.yScale) << c.button;
        EXPECT_EQ(settings::picturePen, c.pen) << c.button;
        EXPECT_EQ(settings::pictureNumbering, c.numbering) << c.button;
    }
}

TEST_F(CopyChromatogramTest, CancelCopiesNothing)
{
    const QImage picture = copyWith({100, 100, 3, true}, "cancel");
    EXPECT_TRUE(picture.isNull());
    EXPECT_TRUE(ui.clipboardImage.isEmpty());
}

TEST_F(CopyChromatogramTest, PictureIsScaledFromTheVisiblePart)
{
    const ViewState& state = view->state();
    ASSERT_EQ(state.xZoom, 2048) << "one pixel per sample";
    ASSERT_EQ(state.scrollPos, 0);
    const int width = state.clientWidth;
    const int height = state.clientHeight;
    ASSERT_GT(width, 100);
    ASSERT_GT(height, 100);

    struct Case {
        DialogValues values;
        QSize size;
    };
    const Case cases[] = {
        {{50, 200, 3, true}, {width / 2, height * 2}},
        {{0, 100, 3, true}, {width, height}},
        {{100, 100, 3, false}, {width, height}},
        {{200, 50, 1, true}, {width * 2, height / 2}},
    };
    for (const Case& c : cases) {
        ui.clipboardImage.clear();
        const QImage picture = copyWith(c.values);
        EXPECT_EQ(picture.size(), c.size) << c.values.xScale << " % by " << c.values.yScale << " %";
    }
}

TEST_F(CopyChromatogramTest, PictureShowsTheTrace)
{
    const QImage picture = copyWith({100, 100, 3, true});
    ASSERT_FALSE(picture.isNull());
    EXPECT_TRUE(inkBounds(picture, picture.rect(), Qt::white).isValid()) << "something drawn on white";
}

TEST_F(CopyChromatogramTest, EnabledWhileTheDocumentHasData)
{
    EXPECT_TRUE(updateCommand(route(), ID_EDIT_COPY_CHROMATOGRAM).enabled());
    doc.mutableRecord() = TraceRecord{};
    EXPECT_FALSE(updateCommand(route(), ID_EDIT_COPY_CHROMATOGRAM).enabled());
}

} // namespace
