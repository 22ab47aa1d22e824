// The page to be mailed, shown and edited in place. A browser engine in editing mode stands in
// for the editing component: the view sends it the component's numbered commands through its
// editor script, keeps the status the script reports after every change of the selection, and
// reads the page back for sending and saving with nothing lost that the user did not touch.
#pragma once

#include <QVariantMap>
#include <QWebEngineView>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "edit_view_commands.h"
#include "edited_page.h"
#include "html_editor.h"
#include "user_interaction.h"

class QWebChannel;

namespace postrel {

class CCEditView;

// What the editor script calls on the host.
class EditorHost : public QObject {
    Q_OBJECT
public:
    explicit EditorHost(CCEditView& view) : view_(view) {}
public slots:
    void ready();
    void stateChanged(const QVariantMap& state);
    void pasteRequested();
    void statusText(const QString& text);

private:
    CCEditView& view_;
};

class CCEditView : public QWebEngineView, public IHtmlEditor {
    Q_OBJECT
public:
    CCEditView(IUserPrompt& prompt, QWidget* parent = nullptr);
    ~CCEditView() override;

    // Loads the page; an empty path opens an empty new page, a path beginning with "file:" or
    // "http:" is an address. documentReady or documentFailed follows.
    void OpenDocument(const std::string& path);
    bool IsReady() const { return ready_; }
    // The file the page was loaded from or last saved to.
    const std::string& CurrentFile() const { return currentFile_; }
    const std::string& PageFolder() const { return pageFolder_; }

    // Reads the page back as it is to be saved: the file's own bytes with the edited body; none
    // when the page cannot be read back (not editable yet, or the engine did not answer).
    void ReadHtml(std::function<void(std::optional<std::string> page)> done);
    // Writes the page to path (none: the current file), which becomes the current file; saved
    // follows in every case.
    void SaveDocument(const std::string& path = "");
    // Writes a page read back earlier to the current file; false when it cannot be written.
    bool WritePage(const std::string& page, const std::string& path = "");
    // Asks for a name to save the page as; empty when cancelled.
    std::string AskSaveAsName();

    // Pastes what the clipboard holds, cleaned to plain formatting.
    void Paste();

    EditViewCommands& commands() { return commands_; }

    int ExecCommand(int command, const EditValue& in, EditValue* out, bool prompt) override;
    unsigned QueryCommandStatus(int command) override;
    void SetBackgroundColor(const std::string& color) override;

signals:
    void documentReady();
    void documentFailed();
    // The component's status changed (selection moved, page edited, command carried out).
    void statusChanged();
    void saved(bool written);
    // The component's status text (the address of the link under the mouse); empty clears it.
    void statusText(const QString& text);

private:
    friend class EditorHost;
    void OnLoaded(bool ok);
    void OnReady();
    void OnState(const QVariantMap& state);
    void ReadBack(std::function<void(std::optional<std::string> page, const EngineBody& edited)> done);
    void RunOperation(const QString& kind, const QString& operation, const QVariant& value = {});
    int InsertPicture();
    int InsertLink();
    int Find();
    int ChooseFont();
    int Print(bool prompt);

    IUserPrompt& prompt_;
    EditViewCommands commands_;
    EditorHost host_;
    QWebChannel* channel_ = nullptr;
    std::string currentFile_;
    std::string pageFolder_;
    std::string original_;
    EngineBody loaded_;
    bool ready_ = false;
    bool closing_ = false;
    QVariantMap state_;
};

}  // namespace postrel
