#include "app/ArboluxApp.h"

#include "app/AboutDialog.h"
#include "app/ArboluxDoc.h"
#include "app/ChildFrame.h"
#include "app/Icons.h"
#include "app/MainFrame.h"
#include "app/Resources.h"
#include "platform/ErrorMessage.h"

#include <QApplication>
#include <QMessageBox>

#include <algorithm>
#include <cassert>
#include <cstdio>

namespace quorvell {

namespace {

CArboluxApp* theApp = nullptr;

QString ResourceText(int id)
{
    const std::string_view text = ResourceString(id);
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

} // namespace

CArboluxApp::CArboluxApp(ErrorReport report) : report(report)
{
    assert(theApp == nullptr && "CArboluxApp::CArboluxApp: there is one application object");
    assert(QApplication::instance() != nullptr && "CArboluxApp::CArboluxApp: no QApplication");
    theApp = this;
}

CArboluxApp::~CArboluxApp()
{
    SetErrorMessageHook({});
    // The windows first, then the documents they show.
    mainFrame.reset();
    lastDocument = nullptr;
    documents.clear();
    theApp = nullptr;
}

CArboluxApp* CArboluxApp::Instance()
{
    return theApp;
}

bool CArboluxApp::InitInstance(const std::string& familyFile,
                               const std::optional<std::string>& focusName)
{
    QApplication::setApplicationName(ResourceText(128));
    QApplication::setOrganizationName(QStringLiteral("Quorvell"));
    QApplication::setWindowIcon(ApplicationIcon());

    if (report == ErrorReport::MessageBox) {
        SetErrorMessageHook([this](const std::string& text) {
            QMessageBox box(QMessageBox::Critical, ResourceText(57344),
                            QString::fromStdString(text), QMessageBox::Ok, mainFrame.get());
            box.exec();
        });
    } else {
        SetErrorMessageHook([familyFile](const std::string& text) {
            std::fprintf(stderr, "%s: %s\n", text.c_str(), familyFile.c_str());
        });
    }

    mainFrame = std::make_unique<CMainFrame>(*this);
    if (!mainFrame->OnCreate()) {
        mainFrame.reset();
        return false;
    }
    if (OnFileNew(familyFile, focusName) == nullptr) {
        return false;
    }
    // Shown and activated, as a program's first window is; without a window manager
    // nothing else would activate it.
    mainFrame->show();
    mainFrame->activateWindow();
    mainFrame->UpdateTitle();
    mainFrame->update();
    return true;
}

CArboluxDoc* CArboluxApp::OnFileNew(const std::string& familyFile,
                                    const std::optional<std::string>& focusName)
{
    documents.push_back(std::make_unique<CArboluxDoc>());
    CArboluxDoc* document = documents.back().get();
    if (!document->OnNewDocument(familyFile, focusName) ||
        mainFrame->CreateChildFrame(*document) == nullptr) {
        unknownFocus = document->unknownFocus;
        OnFrameClosed(document);
        return nullptr;
    }
    return document;
}

void CArboluxApp::OnAppAbout()
{
    CAboutDlg dialog(mainFrame.get());
    dialog.exec();
}

void CArboluxApp::OnFrameClosed(CArboluxDoc* document)
{
    if (document == nullptr || !document->Frames().empty()) {
        return;
    }
    if (lastDocument == document) {
        lastDocument = nullptr;
    }
    const auto found = std::find_if(documents.begin(), documents.end(),
                                    [document](const auto& owned) { return owned.get() == document; });
    if (found != documents.end()) {
        documents.erase(found);
    }
}

} // namespace quorvell
