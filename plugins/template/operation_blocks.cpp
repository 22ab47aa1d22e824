#include "operation_blocks.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "generation_context.h"
#include "paths.h"
#include "plugin_exception.h"
#include "text.h"
#include "tokenizer.h"

namespace qv::tmpl {

namespace {

constexpr std::string_view kBlockDelimiters = "(),#\"";

bool IsDelimiterToken(const Token& token, std::string_view characters = kBlockDelimiters) {
    return !token.Quoted && IsSingleDelimiter(token.Text, characters);
}

std::string FirstText(const OpInfo& operation) {
    return operation.Params.empty() ? std::string() : operation.Params[0].String.str();
}

// The leading hexadecimal digits of a colour argument; too many digits saturate.
int HexNumber(std::string_view text) {
    uint32_t value = 0;
    for (char c : text) {
        const char lower = AsciiLower(c);
        const int digit = c >= '0' && c <= '9' ? c - '0' : lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
        if (digit < 0) break;
        value = value > (UINT32_MAX >> 4) ? UINT32_MAX : value << 4 | static_cast<uint32_t>(digit);
    }
    return static_cast<int>(value);
}

// One operation of a block while it is parsed: the arguments written so far in its parentheses.
struct ParsedCall {
    OpInfo Operation;
    qv_vector<QVParamType> Types;
    bool Opened = false;   // its own "(" has come
    int InnerParens = 0;   // "(" within its parentheses that belong to no operation
};

class BlockParser {
public:
    BlockParser(IGraphicProcessor* processor, const PluginFlavour& flavour) : processor_(processor), flavour_(flavour) {}

    // The calls from tokens[first] to tokens[last], in the order they appear.
    std::vector<ParsedCall> Parse(const std::vector<Token>& tokens, size_t first, size_t last) {
        for (size_t i = first; i <= last; ++i) {
            const Token& token = tokens[i];
            const Token* next = i + 1 < tokens.size() ? &tokens[i + 1] : nullptr;
            const bool nextIsComma = next && IsDelimiterToken(*next, ",");
            if (IsDelimiterToken(token)) {
                // An empty argument: "(" or "," followed by ",", or "," followed by ")".
                if ((token.Text == "(" && nextIsComma) || (token.Text == "," && (nextIsComma || (next && IsDelimiterToken(*next, ")")))))
                    Bind("");
                if (token.Text == "(") Open();
                if (token.Text == ")") Close();
            } else if (token.Quoted) {
                Bind(UnescapeQuoted(token.Text));
            } else if (token.Text.starts_with("IMG") || IsNumberText(token.Text, true)) {
                Bind(token.Text);
            } else {
                BeginCall(token.Text, next);
            }
        }
        return std::move(calls_);
    }

private:
    void BeginCall(const std::string& name, const Token* next) {
        ParsedCall call;
        call.Operation.Name = name.c_str();
        if (!processor_ || !processor_->GetOperationParams(&call.Operation, &call.Types))
            throw PluginException(kTemplateParseError, "Unknown symbol: " + name + (next ? next->Text : ""));
        call.Operation.ParamCount = 0;  // the arguments written count, not the table's
        if (!next || !IsDelimiterToken(*next, "("))
            throw PluginException(kTemplateParseError, "Operator " + name + " missing parameter list");
        calls_.push_back(std::move(call));
        open_.push_back(calls_.size() - 1);
    }

    void Open() {
        if (open_.empty()) return;
        ParsedCall& call = calls_[open_.back()];
        if (call.Opened) {
            ++call.InnerParens;
        } else {
            call.Opened = true;
        }
    }

    void Close() {
        if (open_.empty()) return;
        ParsedCall& call = calls_[open_.back()];
        if (call.InnerParens > 0) {
            --call.InnerParens;
        } else {
            open_.pop_back();
        }
    }

    // The argument goes to the innermost open call, converted by its type there; arguments
    // beyond the call's table and outside every call are dropped.
    void Bind(const std::string& text) {
        if (open_.empty()) return;
        ParsedCall& call = calls_[open_.back()];
        const int position = call.Operation.Params.size();
        if (position >= call.Types.size()) return;
        QVParamValue value;
        value.Type = call.Types[position];
        switch (call.Types[position]) {
            case QV_INT: value.Number = AtoI(text); break;
            case QV_COLOR: value.Number = HexNumber(text); break;
            case QV_EDIT:
            case QV_STRING: {
                std::string unquoted = text;
                qv::ReplaceAll(unquoted, flavour_.Apostrophe, "'");
                value.String = unquoted.c_str();
                break;
            }
            default: value.String = text.c_str(); break;
        }
        call.Operation.Params.PushBack(value);
        call.Operation.ParamCount = call.Operation.Params.size();
    }

    IGraphicProcessor* processor_;
    const PluginFlavour& flavour_;
    std::vector<ParsedCall> calls_;
    std::vector<size_t> open_;  // the calls whose ")" has not come, innermost last
};

// The ")" that closes the first "(" after the first token; 0 when there is none.
size_t ClosingToken(const std::vector<Token>& tokens) {
    size_t i = 1;
    while (i < tokens.size() && !IsDelimiterToken(tokens[i], "(")) ++i;
    int depth = 0;
    for (++i; i < tokens.size(); ++i) {
        if (IsDelimiterToken(tokens[i], "(")) ++depth;
        if (IsDelimiterToken(tokens[i], ")") && depth-- == 0) return i;
    }
    return 0;
}

}  // namespace

bool FindCommandBlock(std::string_view text, std::string* content, size_t* start, size_t* end) {
    const size_t open = text.find("{#");
    if (open == std::string_view::npos) return false;
    const size_t close = text.find('}', open);
    if (close == std::string_view::npos) return false;
    *start = open;
    *end = close;
    *content = std::string(text.substr(open + 1, close - open - 1));
    return true;
}

bool ParseOperationList(std::string_view content, IGraphicProcessor* processor, const PluginFlavour& flavour,
                        qv_stack<OpInfo>* operations) {
    CTokenizer tokenizer(kBlockDelimiters);
    tokenizer.Tokenize(content);
    const std::vector<Token>& tokens = tokenizer.Tokens();
    if (tokens.empty() || !IsDelimiterToken(tokens[0], "#")) return false;
    const size_t last = ClosingToken(tokens);
    if (last == 0) return false;
    std::vector<ParsedCall> calls = BlockParser(processor, flavour).Parse(tokens, 1, last);
    // An operation runs after the operations nested in it, the last written first.
    for (auto call = calls.rbegin(); call != calls.rend(); ++call) operations->Append(call->Operation);
    return !calls.empty();
}

bool MakeOutputImageName(CPixwright& cursor, std::string_view pattern, std::string* name, std::string* type) {
    if (pattern.size() >= 2 && pattern[1] == ':' && AsciiLower(pattern[0]) >= 'a' && AsciiLower(pattern[0]) <= 'z')
        pattern.remove_prefix(2);  // a drive
    const size_t slash = pattern.find_last_of("/\\");
    const std::string_view folder = slash == std::string_view::npos ? std::string_view() : pattern.substr(0, slash + 1);
    const std::string_view file = slash == std::string_view::npos ? pattern : pattern.substr(slash + 1);
    const size_t dot = file.rfind('.');
    std::string base(file.substr(0, dot));
    std::string extension(dot == std::string_view::npos ? std::string_view() : file.substr(dot));

    std::string result = folder.empty() ? "/" : std::string(folder);
    int index = -1;
    if (base.empty()) {
        result += std::to_string(index);
    } else {
        const size_t open = base.find('(');
        if (open != std::string::npos) {
            const size_t close = base.find(')');
            if (close == std::string::npos || close < open) return false;
            const std::string number = base.substr(open + 1, close - open - 1);
            if (!IsNumberText(number, false)) return false;
            QVImageInfo picture;
            cursor.Fetch(AtoI(number), &picture);
            index = picture.Index;
            base.replace(open, close - open + 1, std::to_string(index));
        }
        const size_t star = base.find('*');
        if (star != std::string::npos) base.replace(star, 1, std::to_string(index));
        result += base;
    }
    if (extension.empty()) extension = ".jpg";
    *name = result + extension;
    *type = extension;
    return true;
}

CImageCommandPass::CImageCommandPass(GenerationContext& context)
    : context_(context), processor_(context.Host().GetGraphicProcessor()) {}

bool CImageCommandPass::Apply(std::string& text) {
    bool replaced = false;
    while (ReplaceFirstBlock(text)) replaced = true;
    return replaced;
}

bool CImageCommandPass::ReplaceFirstBlock(std::string& text) {
    std::string content;
    size_t start = 0, end = 0;
    if (!FindCommandBlock(text, &content, &start, &end)) return false;
    qv_stack<OpInfo> operations;
    if (!ParseOperationList(content, processor_, context_.Flavour(), &operations)) return false;

    ImageJob job;
    for (const OpInfo& operation : operations) {
        if (IsNamed(operation, "Load") || IsNamed(operation, "LoadThumbnail") || IsNamed(operation, "CreateImage"))
            ResolveImageSource(operation, &job);
    }
    for (const OpInfo& operation : operations) {
        if (!IsNamed(operation, "Out")) {
            job.Operations.Append(operation);
            continue;
        }
        const std::string pattern = FirstText(operation);
        if (pattern.empty() || !MakeOutputImageName(context_.Cursor(), pattern, &job.OutputName, &job.TargetType))
            return false;
    }
    if (!job.OutputName.empty() && (job.OutputName[0] == '/' || job.OutputName[0] == '\\')) job.OutputName.erase(0, 1);

    text.replace(start, end - start + 1, job.OutputName);
    if (context_.Host().SetProgress(context_.ProgressPercent(), ("Processing page with:" + job.OutputName).c_str()))
        throw PluginException(kCancelledByUser);
    context_.QueueImageJob(std::move(job));
    return true;
}

void CImageCommandPass::ResolveImageSource(const OpInfo& operation, ImageJob* job) {
    const std::string argument = FirstText(operation);
    if (IsNumberText(argument, false)) {
        // A picture of the pass; CreateImage's first argument is then only a size.
        if (IsNamed(operation, "CreateImage")) return;
        QVImageInfo picture;
        context_.Cursor().Fetch(AtoI(argument), &picture);
        job->SourceType.clear();
        job->SourceMissing = false;
        job->SourcePath.clear();
        if (picture.Index < 0) return;  // the placeholder: drawn from nothing
        IQuivera& host = context_.Host();
        if (const qv_string* path = host.GetImagePath(picture.Index)) job->SourcePath = path->str();
        if (!job->SourcePath.empty()) return;
        // The picture's file is gone: its path still names it in the log.
        qv_string missing;
        if (IStream* stream = host.OpenAlbumImage(picture.Index, nullptr, &missing)) host.ReleaseStream(stream);
        job->SourcePath = missing.str();
        job->SourceMissing = true;
        return;
    }
    std::optional<std::string> inTemplate = ConfineToFolder(context_.TemplateFolder(), argument);
    job->SourceMissing = !inTemplate;
    job->SourcePath = inTemplate ? *inTemplate : argument;
    const std::string extension = FileExtension(NormaliseSeparators(argument));
    job->SourceType = extension.empty() ? std::string() : "." + extension;
}

}  // namespace qv::tmpl
