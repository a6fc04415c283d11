// Return in a cell editor commits it after the editor has seen the key; the commit is
// queued, and an editor deleted before the queue is served is not reached.

#include "ui/modelview/griddelegate.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

#include "ui/modelview/gridlook.h"

namespace dravin::test {
namespace {

class GridDelegateTest : public ::testing::Test {
protected:
    GridDelegateTest() : mModel(2, 2) {
        mModel.setData(mModel.index(0, 0), "8.40");
        applyGridLook(&mView);
        mView.setModel(&mModel);
        mView.show();
        QApplication::setActiveWindow(&mView);
        mView.setCurrentIndex(mModel.index(0, 0));
        mView.edit(mModel.index(0, 0));
        mEditor = qobject_cast<QLineEdit*>(mView.indexWidget(mModel.index(0, 0)));
    }

    QStandardItemModel mModel;
    QTableView mView;
    QPointer<QLineEdit> mEditor;
};

TEST_F(GridDelegateTest, ReturnCommitsAndClosesTheEditor) {
    ASSERT_TRUE(mEditor);
    mEditor->setText("7.90");
    QTest::keyClick(mEditor, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(mModel.data(mModel.index(0, 0)).toString(), "7.90");
    EXPECT_EQ(mView.indexWidget(mModel.index(0, 0)), nullptr);
}

TEST_F(GridDelegateTest, AnEditorDeletedBeforeItsCommitIsNotReached) {
    ASSERT_TRUE(mEditor);
    mEditor->setText("7.90");
    QTest::keyClick(mEditor, Qt::Key_Return);
    // Before the queued commit is served, a command closes the editor and its deletion
    // comes; Qt's own commit would then reach freed memory.
    QMetaObject::invokeMethod(
        &mView, "closeEditor", Qt::DirectConnection, Q_ARG(QWidget*, mEditor.data()),
        Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::RevertModelCache));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(mEditor);
    QCoreApplication::processEvents();
    EXPECT_EQ(mModel.data(mModel.index(0, 0)).toString(), "8.40");
    EXPECT_EQ(mView.indexWidget(mModel.index(0, 0)), nullptr);
}

}  // namespace
}  // namespace dravin::test
