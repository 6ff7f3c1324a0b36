// The document window base: changes by part, Save, the closing question,
// read-only mode and the register of open documents.
#include "core/DocumentWindow.h"
#include "core/WindowRegisters.h"
#include "platform/commandbar/CommandBar.h"
#include "platform/seams/Seams.h"
#include "platform/session/Session.h"
#include "shell/MainWindow.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <gtest/gtest.h>

using namespace k7;
using namespace k7::core;

namespace {

const QString kKind = QStringLiteral("Sample");

// Minimal document whose hooks count their calls. Rights "1111" are set on the current session
// before initToolbar, so the toolbar is built with full rights. The key passed in is the one the
// register later finds the window by.
class Sample : public DocumentWindow {
public:
    explicit Sample(const QString& key = QString(), bool readOnly = false) : DocumentWindow(kKind)
    {
        setWindowTitle(QStringLiteral("样本"));
        Session::current().strRights = QStringLiteral("1111");
        initToolbar(QStringLiteral("000100000010"));
        setDocumentReadOnly(readOnly);
        setDocumentKey(key, 0);
    }
    using DocumentWindow::setDocumentKey;
    using DocumentWindow::setSaveQuestion;

    // typed plays the part of unsaved text in a control: rereadBeforeSave turns it into a "header"
    // change, and a successful write clears it.
    QString typed;     // an edit still in a control
    // newKey is the key a keyless document takes at its first successful write. fail makes
    // writeDocument refuse, and writes and rereads count the calls.
    QString newKey = QStringLiteral("S1");
    bool fail = false;
    int writes = 0;
    int rereads = 0;

protected:
    void rereadBeforeSave() override
    {
        // Called on Ctrl+S even when nothing is marked changed: the first Ctrl+S below sees one
        // reread and no write. Marking the change here is what lets a pending edit be saved.
        ++rereads;
        if (!typed.isEmpty())
            markChanged(QStringLiteral("header"));
    }
    bool writeDocument() override
    {
        if (fail)
            return false;
        ++writes;
        typed.clear();
        // Only a new document takes newKey, and it keeps its current mode. The register test shows
        // it can then be found by that key.
        if (documentKey().isEmpty())
            setDocumentKey(newKey, documentMode());
        return true;
    }
};

class DocumentWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The session is installed before any window is built, because Sample's constructor writes
        // to Session::current(). The register is cleared so documents from another test cannot be
        // found. The main window is shown so ShowChildWindow has an MDI area to place children in.
        Session::install(&session);
        documentRegister().clear();
        main.show();
    }
    void TearDown() override
    {
        // Deleting each QMdiSubWindow also deletes the document widget it holds. The register is
        // cleared after that, and the session is uninstalled last.
        for (QMdiSubWindow* f : main.mdiArea()->subWindowList())
            delete f;
        documentRegister().clear();
        Session::install(nullptr);
    }
    Sample* show(Sample* w)
    {
        ShowChildWindow(w);
        return w;
    }
    // ShowChildWindow places a document inside a QMdiSubWindow, its parent widget. The document
    // counts as open while that frame is still in the area's list.
    bool isOpen(Sample* w) { return main.mdiArea()->subWindowList().contains(qobject_cast<QMdiSubWindow*>(w->parentWidget())); }

    Session session;
    ui::ScopedSeams seams;
    shell::MainWindow main;
};

TEST_F(DocumentWindowTest, ChangesCountByPartButNotWhileLoading)
{
    Sample w;
    {
        // Changes marked while a Loading guard lives are ignored, so filling controls does not
        // make a document look edited. Changes are tracked by part name, and a save clears them.
        DocumentWindow::Loading loading(w);
        w.markChanged(QStringLiteral("lines"));
    }
    EXPECT_FALSE(w.isChanged());
    w.markChanged(QStringLiteral("lines"));
    EXPECT_TRUE(w.isChanged());
    EXPECT_TRUE(w.isChanged(QStringLiteral("lines")));
    EXPECT_FALSE(w.isChanged(QStringLiteral("payments")));
    EXPECT_TRUE(w.saveDocument());
    EXPECT_FALSE(w.isChanged(QStringLiteral("lines")));
}

TEST_F(DocumentWindowTest, CtrlSSavesOnlyWhatChangedAndNeverReadOnly)
{
    auto* w = show(new Sample);
    QTest::keyClick(w, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(w->writes, 0);
    EXPECT_EQ(w->rereads, 1);
    // An edit still in a control is read back before the save.
    w->typed = QStringLiteral("x");
    QTest::keyClick(w, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(w->writes, 1);
    EXPECT_FALSE(w->isChanged());

    // A read-only document neither rereads nor writes on Ctrl+S, even after markChanged().
    auto* ro = show(new Sample(QStringLiteral("R1"), true));
    ro->markChanged();
    QTest::keyClick(ro, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(ro->writes, 0);
    EXPECT_EQ(ro->rereads, 0);
    // Nor is it asked about on closing.
    EXPECT_TRUE(ro->closeChild());
    EXPECT_TRUE(seams.messages.shown.empty());
}

TEST_F(DocumentWindowTest, ClosingAsksWithTheWindowsOwnText)
{
    // Cancel keeps the window and writes nothing; No closes it without writing; Yes writes and
    // closes; Yes with a failing write keeps it open and unwritten.
    struct Case {
        ui::Answer answer;
        bool fail;
        bool closes;
        int writes;
    };
    for (const Case& c : {Case{ui::Answer::Cancel, false, false, 0}, Case{ui::Answer::No, false, true, 0},
                          Case{ui::Answer::Yes, false, true, 1}, Case{ui::Answer::Yes, true, false, 0}}) {
        // The trace labels each case as answer*10 + fail; for example Yes with a failing write
        // shows int(Yes)*10 + 1.
        SCOPED_TRACE(int(c.answer) * 10 + int(c.fail));
        seams.messages.shown.clear();
        seams.messages.answers = {c.answer};
        auto* w = show(new Sample(QStringLiteral("K1")));
        w->fail = c.fail;
        w->markChanged();
        EXPECT_EQ(w->closeChild(), c.closes);
        ASSERT_EQ(seams.messages.shown.size(), 1u);
        EXPECT_EQ(seams.messages.shown[0].text, DocumentWindow::defaultSaveQuestion());
        EXPECT_EQ(seams.messages.shown[0].title, QStringLiteral("样本"));
        EXPECT_EQ(seams.messages.shown[0].buttons, ui::Buttons::YesNoCancel);
        EXPECT_EQ(w->writes, c.writes);
        // The window keyed "K1" is found under "k1", so register lookups ignore the key's case. A
        // window leaves the register exactly when it closes.
        EXPECT_EQ(documentRegister().find(kKind, QStringLiteral("k1")) != nullptr, !c.closes);
        // A window that stayed open is cleared and closed so the next case starts with none. The
        // DeferredDelete events actually delete the closed windows before the next case runs.
        if (!c.closes) {
            w->clearChanged();
            w->closeChild();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    auto* own = show(new Sample);
    // A window's own question and title replace the default text and the window title.
    // settleChanges(false) offers only Yes and No, and it returns false when the answer given is
    // Cancel.
    own->setSaveQuestion(QStringLiteral("另一个问题"), QStringLiteral("标题"));
    own->markChanged();
    seams.messages.answers = {ui::Answer::Cancel};
    EXPECT_FALSE(own->settleChanges(false));
    EXPECT_EQ(seams.messages.shown.back().text, QStringLiteral("另一个问题"));
    EXPECT_EQ(seams.messages.shown.back().title, QStringLiteral("标题"));
    EXPECT_EQ(seams.messages.shown.back().buttons, ui::Buttons::YesNo);
}

TEST_F(DocumentWindowTest, ANewDocumentEntersTheRegisterAtItsFirstSave)
{
    // A keyless document stays out of the register until its first save gives it the key "S1".
    auto* fresh = show(new Sample);
    EXPECT_EQ(documentRegister().size(), 0);
    fresh->markChanged();
    ASSERT_TRUE(fresh->saveDocument());
    EXPECT_EQ(documentRegister().find(kKind, QStringLiteral("s1")), fresh);
    EXPECT_EQ(fresh->documentKey(), QStringLiteral("S1"));

    // A second open brings it forward instead of making another.
    auto* other = show(new Sample(QStringLiteral("S2")));
    EXPECT_EQ(main.mdiArea()->activeSubWindow()->widget(), other);
    int made = 0;
    // open() finds the existing "s1" document, makes it active and returns true without calling
    // the factory, so made stays 0.
    EXPECT_TRUE(documentRegister().open(kKind, QStringLiteral("s1"), 0, [&] {
        ++made;
        return static_cast<QWidget*>(new Sample(QStringLiteral("S1")));
    }));
    EXPECT_EQ(made, 0);
    EXPECT_EQ(main.mdiArea()->activeSubWindow()->widget(), fresh);
    // The same key of another kind or mode is another document.
    EXPECT_EQ(documentRegister().find(QStringLiteral("Other"), QStringLiteral("S1")), nullptr);
    // Kind, key and mode together identify a document, so mode 1 of the same key finds nothing.
    EXPECT_EQ(documentRegister().find(kKind, QStringLiteral("S1"), 1), nullptr);

    // Closing one document removes only its own entry; the other stays registered and open.
    EXPECT_TRUE(fresh->closeChild());
    EXPECT_EQ(documentRegister().find(kKind, QStringLiteral("S1")), nullptr);
    EXPECT_EQ(documentRegister().find(kKind, QStringLiteral("S2")), other);
    EXPECT_TRUE(isOpen(other));
}

} // namespace
