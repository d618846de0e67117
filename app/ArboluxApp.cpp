/*
 * Starts the program's window side and owns the main frame, the open documents and the recent-file
 * list. Both start-up paths go through CreateMainFrame, which sets the application names and the
 * error hook before anything can need them. A family file comes in through OnFileNew or
 * OpenDocumentFile; either way its document joins the documents list, and is then shown by
 * ShowDocument or dropped again by OnFrameClosed. The report mode runs through it all: only in
 * MessageBox mode are files watched and settings read or written.
 */
#include "app/ArboluxApp.h"

#include "app/AboutDialog.h"
#include "app/ArboluxDoc.h"
#include "app/ChildFrame.h"
#include "app/FamilyLoad.h"
#include "app/Icons.h"
#include "app/ImageDecoder.h"
#include "app/MainFrame.h"
#include "app/Resources.h"
#include "platform/ErrorMessage.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMdiArea>
#include <QMessageBox>
#include <QSettings>
#include <QUrl>
#include <QTimer>

#include <algorithm>
#include <cassert>
#include <cstdio>

namespace quorvell {

namespace {

// Not owned: the constructor sets it and the destructor clears it.
CArboluxApp* theApp = nullptr;

QString ResourceText(int id)
{
    const std::string_view text = ResourceString(id);
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

} // namespace

// The main frame is not made here, which leaves the caller time to set mainWindowSize before
// CreateMainFrame reads it.
CArboluxApp::CArboluxApp(ErrorReport report)
    : report(report)
{
    assert(theApp == nullptr && "CArboluxApp::CArboluxApp: there is one application object");
    assert(QApplication::instance() != nullptr && "CArboluxApp::CArboluxApp: no QApplication");
    theApp = this;
}

CArboluxApp::~CArboluxApp()
{
    // The message box hook captures this object, so it must be gone before the members it uses.
    SetErrorMessageHook({});
    // The windows first, then the documents they show.
    mainFrame.reset();
    lastDocument = nullptr;
    // A document asserts on destruction that no window shows it, hence the frame's reset before
    // this. theApp is cleared last because documents look up Instance() when their captions
    // change.
    documents.clear();
    theApp = nullptr;
}

CArboluxApp* CArboluxApp::Instance()
{
    return theApp;
}

// A file that cannot be read does not make this fail: OnNewDocument reports it and goes on with an
// empty tree. Besides a main frame that cannot be made, only a focusName that fits nobody or
// several persons gives false, and then ShowMainFrame is not reached.
bool CArboluxApp::InitInstance(const std::string& familyFile,
                               const std::optional<std::string>& focusName)
{
    if (!CreateMainFrame()) {
        return false;
    }
    if (OnFileNew(familyFile, focusName) == nullptr) {
        return false;
    }
    ShowMainFrame();
    return true;
}

bool CArboluxApp::InitWithoutFile()
{
    if (!CreateMainFrame()) {
        return false;
    }
    ShowMainFrame();
    mainFrame->ShowStatusText(
        "Open a family file: File > Open (Ctrl+O), one of the recent files of the File menu, "
        "or drop one on the window",
        0);
    // Once the window is up, as if the user had asked for File > Open.
    QTimer::singleShot(0, mainFrame.get(), [this] {
        // The main frame is the timer's context object, so Qt drops this call if the frame is
        // destroyed first.
        OnFileOpen();
        // Needed whether a file was opened or the dialog was cancelled, as OnFileOpen does not
        // tell which.
        mainFrame->UpdateCommands();
    });
    return true;
}

bool CArboluxApp::CreateMainFrame()
{
    // The application and organization names come first: the default QSettings that HomePersonOf
    // and SetHomePerson use finds its storage by them.
    QApplication::setApplicationName(ResourceText(kStrMainFrame));
    QApplication::setOrganizationName(QStringLiteral("Quorvell"));
    QApplication::setWindowIcon(ApplicationIcon());
    RegisterImageDecoder();

    if (report == ErrorReport::MessageBox) {
        // Installed before the frame exists, so that errors during OnCreate are reported too.
        // mainFrame is read when a message comes, and a null parent is fine for the box.
        SetErrorMessageHook([this](const std::string& text) {
            // The first line is the message; the lines below it (which file, and why)
            // are its details.
            const QString message = QString::fromStdString(text);
            // Without a line break cut is -1, and left(-1) gives the whole text; no details are
            // then set.
            const qsizetype cut = message.indexOf(QLatin1Char('\n'));
            QMessageBox box(QMessageBox::Critical, ResourceText(kStrAppTitle), message.left(cut),
                            QMessageBox::Ok, mainFrame.get());
            if (cut >= 0) {
                box.setInformativeText(message.mid(cut + 1));
            }
            box.exec();
        });
    } else {
        SetErrorMessageHook(
            [](const std::string& text) { std::fprintf(stderr, "%s\n", OneLine(text).c_str()); });
    }

    mainFrame = std::make_unique<CMainFrame>(*this);
    if (!mainFrame->OnCreate()) {
        // After a failed OnCreate, MainFrame() gives nullptr instead of a half-made window.
        mainFrame.reset();
        return false;
    }
    if (mainWindowSize) {
        mainFrame->resize(mainWindowSize->first, mainWindowSize->second);
    }
    // In StandardError mode the list starts empty and is never saved.
    if (report == ErrorReport::MessageBox) {
        LoadRecentFileList();
    }
    return true;
}

void CArboluxApp::ShowMainFrame()
{
    // Shown and activated, as a program's first window is; without a window manager
    // nothing else would activate it.
    mainFrame->show();
    mainFrame->activateWindow();
    mainFrame->UpdateTitle();
    mainFrame->UpdateCommands();
    mainFrame->update();
}

CArboluxDoc* CArboluxApp::OnFileNew(const std::string& familyFile,
                                    const std::optional<std::string>& focusName)
{
    documents.push_back(std::make_unique<CArboluxDoc>());
    // The pointer stays good when the vector grows, since only the unique_ptrs move, not the
    // documents.
    CArboluxDoc* document = documents.back().get();
    // Must precede the reading: without a focusName, OnNewDocument looks for this person to grow
    // the first tree around.
    document->SetHomePerson(HomePersonOf(familyFile));
    if (!document->OnNewDocument(familyFile, focusName)) {
        // Copied out now, because OnFrameClosed destroys the document, which has no window yet.
        unknownFocus = document->UnknownFocus();
        focusCandidates = document->FocusCandidates();
        OnFrameClosed(document);
        return nullptr;
    }
    return ShowDocument(document);
}

CArboluxDoc* CArboluxApp::ShowDocument(CArboluxDoc* document)
{
    mainFrame->CreateChildFrame(*document);
    // A snapshot is taken at once: only the interactive program follows the file.
    if (report == ErrorReport::MessageBox) {
        document->WatchFiles();
    }
    return document;
}

void CArboluxApp::OnAppAbout()
{
    CAboutDlg dialog(mainFrame.get());
    dialog.exec();
}

void CArboluxApp::OnFileOpen()
{
    QString folder;
    // The dialog starts in the folder of the active window's file; with no window open the folder
    // stays empty and Qt chooses.
    if (const CChildFrame* frame = mainFrame->ActiveChildFrame()) {
        folder = QFileInfo(QString::fromStdString(frame->Document().PathName())).absolutePath();
    }
    QFileDialog dialog(mainFrame.get(), QStringLiteral("Open"), folder,
                       QString::fromStdString(FamilyFileFilter()));
    dialog.setObjectName(QStringLiteral("openDialog"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return;
    }
    OpenDocumentFile(QDir::toNativeSeparators(dialog.selectedFiles().first()).toStdString());
}

CArboluxDoc* CArboluxApp::OpenDocumentFile(const std::string& path)
{
    const QFileInfo info(QString::fromStdString(path));
    // Absolute names let "a.txt", opened from /data, match an open "/data/a.txt". Symbolic links
    // are not resolved, so a file reached through a link counts as another file.
    const std::string absolute = info.absoluteFilePath().toStdString();
    for (const auto& document : documents) {
        const QString open =
            QFileInfo(QString::fromStdString(document->PathName())).absoluteFilePath();
        // A document without windows has nothing to activate, so it is passed over.
        if (open.toStdString() == absolute && !document->Frames().empty()) {
            CChildFrame* frame = document->Frames().front();
            mainFrame->MdiArea()->setActiveSubWindow(frame);
            return document.get();
        }
    }
    // Read first: a file that cannot be read gets its message and no empty window.
    auto store = std::make_unique<FamilyStore>();
    FamilyFindings findings;
    if (const auto reason = LoadFamilyFile(absolute, *store, &findings, nullptr, Pipes())) {
        // Only a failed reading drops the name from the list; a tree that does not fit in memory,
        // further down, leaves the list alone.
        RemoveFromRecentFileList(absolute);
        ShowErrorMessage(FamilyFileErrorText(absolute, *reason));
        return nullptr;
    }
    documents.push_back(std::make_unique<CArboluxDoc>());
    CArboluxDoc* document = documents.back().get();
    // Set before OnOpenDocument, which chooses the start person and builds the tree in the same
    // call.
    document->SetHomePerson(HomePersonOf(absolute));
    if (const auto reason =
            document->OnOpenDocument(absolute, std::move(store), std::move(findings))) {
        // Its tree did not fit in memory: told as a file that cannot be read, no window.
        ShowErrorMessage(FamilyFileErrorText(absolute, *reason));
        // The document has no window yet, so this destroys it; the pointer must not be used
        // afterwards.
        OnFrameClosed(document);
        return nullptr;
    }
    ShowDocument(document);
    AddToRecentFileList(absolute);
    return document;
}

void CArboluxApp::AddToRecentFileList(const std::string& path)
{
    // Taking the old entry out first keeps names unique: opening C with A, B, C, D listed gives C,
    // A, B, D, while opening E gives E, A, B, C.
    recentFiles.erase(std::remove(recentFiles.begin(), recentFiles.end(), path), recentFiles.end());
    recentFiles.insert(recentFiles.begin(), path);
    if (recentFiles.size() > kRecentFileCount) {
        recentFiles.resize(kRecentFileCount);
    }
    SaveRecentFileList();
}

void CArboluxApp::RemoveFromRecentFileList(const std::string& path)
{
    const std::size_t before = recentFiles.size();
    recentFiles.erase(std::remove(recentFiles.begin(), recentFiles.end(), path), recentFiles.end());
    // The settings are written only if the name was really in the list.
    if (recentFiles.size() != before) {
        SaveRecentFileList();
    }
}

namespace {

// Settings keys cannot hold every character of a path: the key is the path percent-encoded.
QString HomePersonKey(const std::string& file)
{
    const QString absolute = QFileInfo(QString::fromStdString(file)).absoluteFilePath();
    // A slash would split a settings key into groups: "/data/a b.txt" becomes
    // "%2Fdata%2Fa%20b.txt". The encoded text is plain ASCII, so Latin-1 loses nothing.
    return QStringLiteral("Home Persons/") +
        QString::fromLatin1(QUrl::toPercentEncoding(absolute));
}

} // namespace

std::optional<std::string> CArboluxApp::HomePersonOf(const std::string& file) const
{
    if (report != ErrorReport::MessageBox) {
        return std::nullopt;
    }
    const QString name = QSettings().value(HomePersonKey(file)).toString();
    // A missing key reads as an empty string, so storing an empty name amounts to having no home
    // person.
    if (name.isEmpty()) {
        return std::nullopt;
    }
    return name.toStdString();
}

void CArboluxApp::SetHomePerson(const std::string& file, const std::string& focusName)
{
    if (report != ErrorReport::MessageBox) {
        return;
    }
    QSettings().setValue(HomePersonKey(file), QString::fromStdString(focusName));
}

// The settings live under the program's old registry key, in the group and with the
// names its recent-file list always had.
void CArboluxApp::LoadRecentFileList()
{
    QSettings settings(QStringLiteral("Local AppWizard-Generated Applications"),
                       ResourceText(kStrMainFrame));
    settings.beginGroup(QStringLiteral("Recent File List"));
    recentFiles.clear();
    // The keys count from 1, with File1 the most recent. Empty ones are skipped, so File1 and
    // File3 alone load as a list of two.
    for (std::size_t i = 1; i <= kRecentFileCount; ++i) {
        const QString file = settings.value(QStringLiteral("File%1").arg(i)).toString();
        if (!file.isEmpty()) {
            recentFiles.push_back(file.toStdString());
        }
    }
}

void CArboluxApp::SaveRecentFileList() const
{
    // Without this, a StandardError run, whose list was never loaded, would overwrite the user's
    // saved one.
    if (report != ErrorReport::MessageBox) {
        return;
    }
    QSettings settings(QStringLiteral("Local AppWizard-Generated Applications"),
                       ResourceText(kStrMainFrame));
    settings.beginGroup(QStringLiteral("Recent File List"));
    for (std::size_t i = 1; i <= kRecentFileCount; ++i) {
        const QString key = QStringLiteral("File%1").arg(i);
        if (i <= recentFiles.size()) {
            settings.setValue(key, QString::fromStdString(recentFiles[i - 1]));
        } else {
            // Surplus keys are removed, or a dropped file would come back at the next start: with
            // two files listed, File3 and File4 go.
            settings.remove(key);
        }
    }
}

// Also used to discard a document that never got a window. A closing window must already be out of
// the document's Frames(), or the document counts as still shown and stays.
void CArboluxApp::OnFrameClosed(CArboluxDoc* document)
{
    if (document == nullptr || !document->Frames().empty()) {
        return;
    }
    // lastDocument does not own what it points to and would dangle after the erase below.
    if (lastDocument == document) {
        lastDocument = nullptr;
    }
    const auto found =
        std::find_if(documents.begin(), documents.end(),
                     [document](const auto& owned) { return owned.get() == document; });
    if (found != documents.end()) {
        documents.erase(found);
    }
}

} // namespace quorvell
