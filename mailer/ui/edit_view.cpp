#include "edit_view.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFontDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrinter>
#include <QWebChannel>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>

#include <filesystem>

#include "engine_commands.h"
#include "message_file.h"
#include "pasted_content.h"
#include "paths.h"

namespace postrel {
namespace {

constexpr auto kWorld = QWebEngineScript::ApplicationWorld;

QString ScriptText(const QString& resource) {
    QFile file(resource);
    file.open(QIODevice::ReadOnly);
    return QString::fromUtf8(file.readAll());
}

// The component's commands as the editor script takes them: number, kind, operation.
QString CommandList() {
    QJsonArray list;
    for (const EngineCommand& command : EngineCommands()) {
        const char* kind = command.kind == EngineCommandKind::Browser  ? "browser"
                           : command.kind == EngineCommandKind::Script ? "script"
                           : command.kind == EngineCommandKind::Host   ? "host"
                                                                       : "option";
        list.append(QJsonArray{command.command, kind, QString::fromUtf8(command.operation.data(),
                                                                        static_cast<int>(command.operation.size()))});
    }
    return QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact));
}

QString Call(const char* function, const QJsonArray& arguments) {
    return QString("qvEditor.%1.apply(qvEditor, %2)")
        .arg(function, QString::fromUtf8(QJsonDocument(arguments).toJson(QJsonDocument::Compact)));
}

bool IsAddress(const std::string& path) {
    return path.compare(0, 5, "file:") == 0 || path.compare(0, 5, "http:") == 0;
}

EngineBody BodyOf(const QVariantList& body) {
    return {body.value(0).toString().toStdString(), body.value(1).toString().toStdString()};
}

}  // namespace

void EditorHost::ready() { view_.OnReady(); }
void EditorHost::stateChanged(const QVariantMap& state) { view_.OnState(state); }
void EditorHost::pasteRequested() { view_.Paste(); }
void EditorHost::statusText(const QString& text) { emit view_.statusText(text); }

CCEditView::CCEditView(IUserPrompt& prompt, QWidget* parent)
    : QWebEngineView(parent),
      prompt_(prompt),
      commands_(*this, prompt, palette().color(QPalette::WindowText).rgb() & 0xFFFFFF),
      host_(*this) {
    // The page's own scripts never run; the editor script runs in a world of its own.
    QWebEngineSettings* options = settings();
    options->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    options->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    options->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, true);
    options->setAttribute(QWebEngineSettings::JavascriptCanPaste, true);
    options->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    options->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    channel_ = new QWebChannel(this);
    channel_->registerObject("host", &host_);
    page()->setWebChannel(channel_, kWorld);
    for (const char* resource : {":/qtwebchannel/qwebchannel.js", ":/postrel/html_editor.js"}) {
        QWebEngineScript script;
        script.setName(resource);
        script.setSourceCode(ScriptText(resource));
        script.setInjectionPoint(QWebEngineScript::DocumentReady);
        script.setWorldId(kWorld);
        page()->scripts().insert(script);
    }
    setContextMenuPolicy(Qt::DefaultContextMenu);
    connect(this, &QWebEngineView::loadFinished, this, &CCEditView::OnLoaded);
}

CCEditView::~CCEditView() {
    // The page answers its pending scripts while it goes; nothing of the view may run then.
    closing_ = true;
    delete page();
}

void CCEditView::OpenDocument(const std::string& path) {
    ready_ = false;
    state_.clear();
    original_.clear();
    currentFile_.clear();
    if (path.empty()) {
        setHtml("<!DOCTYPE html>\n<html><head></head><body></body></html>");
        return;
    }
    QUrl address = IsAddress(path) ? QUrl(QString::fromStdString(path)) : QUrl();
    std::string file = IsAddress(path) ? address.toLocalFile().toStdString() : path;
    if (!file.empty()) {
        if (!ReadPage(file, &original_)) {
            QMetaObject::invokeMethod(this, &CCEditView::documentFailed, Qt::QueuedConnection);
            return;
        }
        currentFile_ = file;
        pageFolder_ = qv::ParentFolder(file);
        address = QUrl::fromLocalFile(QString::fromStdString(file));
    }
    load(address);
}

void CCEditView::OnLoaded(bool ok) {
    if (!ok) {
        emit documentFailed();
        return;
    }
    page()->runJavaScript(QString("qvEditor.start(%1)").arg(CommandList()), kWorld);
}

void CCEditView::OnReady() {
    page()->runJavaScript("qvEditor.body()", kWorld, [this](const QVariant& body) {
        if (closing_ || !body.isValid()) return;
        loaded_ = BodyOf(body.toList());
        ready_ = true;
        commands_.ApplyOptions();
        page()->runJavaScript("qvEditor.report()", kWorld);
        emit documentReady();
    });
}

void CCEditView::OnState(const QVariantMap& state) {
    state_ = state;
    emit statusChanged();
}

unsigned CCEditView::QueryCommandStatus(int command) {
    if (!ready_) return 0;
    return state_.value("flags").toMap().value(QString::number(command)).toUInt();
}

void CCEditView::RunOperation(const QString& kind, const QString& operation, const QVariant& value) {
    page()->runJavaScript(Call("exec", QJsonArray{kind, operation, QJsonValue::fromVariant(value)}), kWorld);
}

int CCEditView::ExecCommand(int command, const EditValue& in, EditValue* out, bool prompt) {
    if (!ready_) return kEditOk;
    const EngineCommand* engine = FindEngineCommand(command);
    if (!engine) return kEditNotSupported;
    if (out) {
        switch (command) {
            case editor::kBlockFormat: {
                std::string name = BlockFormatOfElement(state_.value("blockFormat").toString().toStdString());
                if (!name.empty()) *out = name;
                return kEditOk;
            }
            case editor::kFontName: *out = state_.value("fontName").toString().toStdString(); return kEditOk;
            case editor::kFontSize: *out = state_.value("fontSize").toInt(); return kEditOk;
            case editor::kForeColor: *out = state_.value("foreColor").toInt(); return kEditOk;
            case editor::kBlockFormatNames: *out = BlockFormatNames(); return kEditOk;
            default: return kEditNotSupported;
        }
    }
    if (engine->kind == EngineCommandKind::Option) return kEditOk;
    bool always = command == editor::kShowBorders || command == editor::kConstrain;
    if (!always && !(QueryCommandStatus(command) & kCommandEnabled)) return kEditNotSupported;
    QString operation = QString::fromUtf8(engine->operation.data(), static_cast<int>(engine->operation.size()));
    switch (command) {
        case editor::kImage: return prompt ? InsertPicture() : kEditNotSupported;
        case editor::kHyperlink: return prompt ? InsertLink() : kEditNotSupported;
        case editor::kFindText: return prompt ? Find() : kEditNotSupported;
        case editor::kFontDialog: return prompt ? ChooseFont() : kEditNotSupported;
        case editor::kPrint: return Print(prompt);
        case editor::kPaste: Paste(); return kEditOk;
        case editor::kBlockFormatNames: return kEditNotSupported;
        case editor::kBlockFormat: {
            const std::string* name = std::get_if<std::string>(&in);
            std::string element = name ? BlockFormatElement(*name) : "";
            if (element.empty()) return kEditNotSupported;
            RunOperation("browser", operation, QString::fromStdString(element));
            return kEditOk;
        }
        case editor::kForeColor: {
            const int* color = std::get_if<int>(&in);
            if (!color) return kEditNotSupported;
            RunOperation("browser", operation, QString::fromStdString(BackgroundColorText(static_cast<uint32_t>(*color))));
            return kEditOk;
        }
        default: break;
    }
    QVariant value;
    if (auto* flag = std::get_if<bool>(&in)) value = *flag;
    if (auto* number = std::get_if<int>(&in)) value = QString::number(*number);
    if (auto* text = std::get_if<std::string>(&in)) value = QString::fromStdString(*text);
    RunOperation(engine->kind == EngineCommandKind::Script ? "script" : "browser", operation, value);
    return kEditOk;
}

void CCEditView::SetBackgroundColor(const std::string& color) {
    if (ready_) page()->runJavaScript(Call("background", QJsonArray{QString::fromStdString(color)}), kWorld);
}

void CCEditView::Paste() {
    const QMimeData* data = QApplication::clipboard()->mimeData();
    if (!ready_ || !data) return;
    std::string html;
    if (data->hasHtml()) {
        html = CleanPastedHtml(data->html().toStdString());
    } else if (data->hasText()) {
        html = PlainTextAsHtml(data->text().toStdString());
    }
    if (!html.empty()) RunOperation("browser", "insertHTML", QString::fromStdString(html));
}

int CCEditView::InsertPicture() {
    std::string chosen;
    if (!prompt_.ChooseOpenFile("Picture", "Pictures|*.jpg;*.jpeg;*.gif;*.png||", pageFolder_, &chosen)) {
        return kEditCancelled;
    }
    std::string address;
    if (pageFolder_.empty()) {
        address = QUrl::fromLocalFile(QString::fromStdString(chosen)).toString().toStdString();
    } else if (std::optional<std::string> inside = qv::RelativePath(pageFolder_, chosen)) {
        address = *inside;
    } else {
        // A picture from elsewhere is copied beside the page, so that the page refers to it
        // within its folder and the message embeds it.
        std::string name = qv::FileName(chosen);
        std::error_code error;
        for (int n = 2; std::filesystem::exists(pageFolder_ + "/" + name, error); ++n) {
            name = qv::RemoveExtension(qv::FileName(chosen)) + "-" + std::to_string(n) + "." + qv::FileExtension(chosen);
        }
        if (!std::filesystem::copy_file(chosen, pageFolder_ + "/" + name, error)) return kEditFailed;
        address = name;
    }
    RunOperation("browser", "insertImage", QString::fromStdString(address));
    return kEditOk;
}

int CCEditView::InsertLink() {
    std::string address = "http://";
    if (!prompt_.AskText("Link address:", &address) || address.empty()) return kEditCancelled;
    RunOperation("browser", "createLink", QString::fromStdString(address));
    return kEditOk;
}

int CCEditView::Find() {
    std::string text;
    if (!prompt_.AskText("Find what:", &text) || text.empty()) return kEditCancelled;
    page()->runJavaScript(Call("find", QJsonArray{QString::fromStdString(text)}), kWorld,
                          [this, text](const QVariant& found) {
                              if (!closing_ && found.isValid() && !found.toBool()) {
                                  prompt_.Ask("Cannot find \"" + text + "\".", PromptButtons::Ok,
                                              PromptIcon::Information);
                              }
                          });
    return kEditOk;
}

int CCEditView::ChooseFont() {
    bool chosen = false;
    QFont font = QFontDialog::getFont(&chosen, QFont(state_.value("fontName").toString()), this, "Font");
    if (!chosen) return kEditCancelled;
    commands_.OnFontName(font.family().toStdString());
    int entry = 0;
    for (int i = 0; i < static_cast<int>(std::size(kFontSizePoints)); ++i) {
        if (kFontSizePoints[i] <= font.pointSize()) entry = i;
    }
    commands_.OnFontSize(entry);
    return kEditOk;
}

int CCEditView::Print(bool prompt) {
    auto printer = std::make_shared<QPrinter>();
    if (prompt) {
        QPrintDialog dialog(printer.get(), this);
        if (dialog.exec() != QDialog::Accepted) return kEditCancelled;
    }
    // The printer lives until the engine has printed.
    connect(this, &QWebEngineView::printFinished, this, [printer](bool) {}, Qt::SingleShotConnection);
    print(printer.get());
    return kEditOk;
}

void CCEditView::ReadBack(std::function<void(std::optional<std::string> page, const EngineBody& edited)> done) {
    if (!ready_) {
        done(std::nullopt, {});
        return;
    }
    page()->runJavaScript("qvEditor.body()", kWorld, [this, done = std::move(done)](const QVariant& result) {
        if (closing_) return;
        QVariantList body = result.toList();
        if (body.size() != 3) {
            done(std::nullopt, {});
            return;
        }
        std::string document = body.value(2).toString().toStdString();
        EngineBody edited = BodyOf(body);
        done(original_.empty() ? document : SaveBackPage(original_, loaded_, edited, document), edited);
    });
}

void CCEditView::ReadHtml(std::function<void(std::optional<std::string> page)> done) {
    ReadBack([done = std::move(done)](std::optional<std::string> page, const EngineBody&) { done(std::move(page)); });
}

void CCEditView::SaveDocument(const std::string& path) {
    ReadBack([this, path](std::optional<std::string> page, const EngineBody& edited) {
        bool written = page && WritePage(*page, path);
        if (written) {
            // What was saved is what later saves keep as written.
            original_ = *page;
            loaded_ = edited;
        }
        emit saved(written);
    });
}

bool CCEditView::WritePage(const std::string& page, const std::string& path) {
    std::string target = path.empty() ? currentFile_ : path;
    if (target.empty()) return false;
    if (!postrel::WritePage(target, page)) return false;
    currentFile_ = target;
    return true;
}

std::string CCEditView::AskSaveAsName() {
    std::string name = currentFile_.empty() ? "Test.htm" : qv::FileName(currentFile_);
    std::string start = pageFolder_.empty() ? name : pageFolder_ + "/" + name;
    std::string chosen;
    if (!prompt_.ChooseSaveFile("Save As", "HTML files (*.htm)|*.HTM|All Files (*.*)|*.*||", start, &chosen)) {
        return "";
    }
    if (qv::FileExtension(chosen).empty()) chosen += ".HTM";
    return chosen;
}

}  // namespace postrel
