// The XML document model of project files, the FTP file list and template pages: a small tree of
// nodes in the TinyXML 2.4 design.
//
// Parsing works on UTF-8 (files and texts that are not valid UTF-8 are read as Windows-1252),
// condenses white space, drops texts made only of white space, decodes the five entities and
// numeric character references, and records the first error in the document. Names are looked up
// without regard to ASCII case; an end tag must match its start tag exactly. Printing indents four
// spaces per level; a document can be printed in HTML mode (SetHtmlPrintMode).
//
// Texts may hold any bytes: printing writes bytes that are not UTF-8 in the escaped form of
// qv::EscapeNonUtf8Bytes (text.h), so that what this model writes is UTF-8 throughout, and parsing
// turns that form back into the same bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>

class TiXmlAttribute;
class TiXmlComment;
class TiXmlDeclaration;
class TiXmlDocument;
class TiXmlElement;
class TiXmlText;
class TiXmlUnknown;
class TiXmlParsingData;  // the parser's position in a text; private to the model

// Results of TiXmlElement::QueryIntAttribute.
enum { TIXML_SUCCESS, TIXML_NO_ATTRIBUTE, TIXML_WRONG_TYPE };

// Where printing goes: a growing text with a write position that can be moved back, the way an
// open file's position can. Writing overwrites what lies at the position and extends the text.
class TiXmlOutput {
public:
    explicit TiXmlOutput(bool htmlMode) : htmlMode_(htmlMode) {}

    bool HtmlMode() const { return htmlMode_; }
    void Write(std::string_view text);
    // Four spaces per level.
    void Indent(int depth);
    // Moves the position back over the newline characters just before it.
    void TakeBackNewlines();
    void MoveBack(size_t count);
    // Everything written, also what lies beyond the current position.
    const std::string& Text() const { return text_; }

private:
    std::string text_;
    size_t position_ = 0;
    bool htmlMode_;
};

// Everything that can be printed and parsed.
class TiXmlBase {
public:
    // Error ids; ErrorDesc gives their texts.
    enum {
        TIXML_NO_ERROR = 0,
        TIXML_ERROR,
        TIXML_ERROR_OPENING_FILE,
        TIXML_ERROR_OUT_OF_MEMORY,
        TIXML_ERROR_PARSING_ELEMENT,
        TIXML_ERROR_FAILED_TO_READ_ELEMENT_NAME,
        TIXML_ERROR_READING_ELEMENT_VALUE,
        TIXML_ERROR_READING_ATTRIBUTES,
        TIXML_ERROR_PARSING_EMPTY,
        TIXML_ERROR_READING_END_TAG,
        TIXML_ERROR_PARSING_UNKNOWN,
        TIXML_ERROR_PARSING_COMMENT,
        TIXML_ERROR_PARSING_DECLARATION,
        TIXML_ERROR_DOCUMENT_EMPTY,
        TIXML_ERROR_EMBEDDED_NULL,
        TIXML_ERROR_STRING_COUNT
    };

    TiXmlBase() = default;
    TiXmlBase(const TiXmlBase&) = delete;
    TiXmlBase& operator=(const TiXmlBase&) = delete;
    virtual ~TiXmlBase() = default;

    // Prints at the given depth of indentation.
    virtual void Print(TiXmlOutput& out, int depth) const = 0;
    // Reads this object from p; answers where reading stopped, or null after recording an error
    // in the document. Used by the parser.
    virtual const char* Parse(TiXmlParsingData& data, const char* p) = 0;
    // Appends the printed form (depth 0) to *out.
    virtual void StreamOut(std::string* out) const;

    // Where the object began in the parsed text, counted from 0; -1 when it was not parsed.
    int Row() const { return row_; }
    int Column() const { return column_; }

protected:
    void AppendPrinted(std::string* out, bool htmlMode) const;

private:
    friend class TiXmlParsingData;
    int row_ = -1;
    int column_ = -1;
};

// A node of the tree: value, type, parent, children and siblings. A node owns its children.
class TiXmlNode : public TiXmlBase {
public:
    enum NodeType { DOCUMENT, ELEMENT, COMMENT, UNKNOWN, TEXT, DECLARATION, TYPECOUNT };

    ~TiXmlNode() override;

    virtual NodeType Type() const = 0;
    // A deep copy without parent, owned by the caller.
    virtual TiXmlNode* Clone() const = 0;
    // Prints in the HTML mode of the node's document (plain when it has none).
    void StreamOut(std::string* out) const override;

    // The element's name, the text, the comment's text, the markup of an unknown node, the
    // document's file name.
    const char* Value() const { return value_.c_str(); }
    const std::string& ValueStr() const { return value_; }
    void SetValue(std::string_view value) { value_ = value; }

    const TiXmlNode* Parent() const { return parent_; }
    TiXmlNode* Parent() { return parent_; }
    const TiXmlNode* FirstChild() const { return firstChild_; }
    TiXmlNode* FirstChild() { return firstChild_; }
    const TiXmlNode* LastChild() const { return lastChild_; }
    TiXmlNode* LastChild() { return lastChild_; }
    const TiXmlNode* PreviousSibling() const { return prev_; }
    TiXmlNode* PreviousSibling() { return prev_; }
    const TiXmlNode* NextSibling() const { return next_; }
    TiXmlNode* NextSibling() { return next_; }

    // Lookups by value compare without regard to ASCII case.
    const TiXmlNode* FirstChild(std::string_view value) const;
    TiXmlNode* FirstChild(std::string_view value);
    const TiXmlNode* NextSibling(std::string_view value) const;
    TiXmlNode* NextSibling(std::string_view value);
    const TiXmlElement* FirstChildElement() const;
    TiXmlElement* FirstChildElement();
    const TiXmlElement* FirstChildElement(std::string_view name) const;
    TiXmlElement* FirstChildElement(std::string_view name);
    const TiXmlElement* NextSiblingElement() const;
    TiXmlElement* NextSiblingElement();
    const TiXmlElement* NextSiblingElement(std::string_view name) const;
    TiXmlElement* NextSiblingElement(std::string_view name);

    // The document this node belongs to, or null.
    const TiXmlDocument* GetDocument() const;
    TiXmlDocument* GetDocument();

    // Adds addThis as the last child and takes ownership; answers addThis. Answers null and
    // leaves the node to the caller when it is null, a document, already in a tree, or this node
    // or one of its ancestors.
    TiXmlNode* LinkEndChild(TiXmlNode* addThis);
    // Adds a clone of addThis as the last child; answers the clone (null for a document).
    TiXmlNode* InsertEndChild(const TiXmlNode& addThis);
    // Adds a clone of addThis before the child beforeThis; answers the clone, or null when
    // beforeThis is not a child of this node or addThis is a document.
    TiXmlNode* InsertBeforeChild(TiXmlNode* beforeThis, const TiXmlNode& addThis);
    // Unlinks and deletes a child; false when removeThis is not a child of this node.
    bool RemoveChild(TiXmlNode* removeThis);
    // Deletes every child.
    void Clear();

    // This node as its own type, or null when it is of another type.
    const TiXmlDocument* ToDocument() const;
    TiXmlDocument* ToDocument();
    const TiXmlElement* ToElement() const;
    TiXmlElement* ToElement();
    const TiXmlComment* ToComment() const;
    TiXmlComment* ToComment();
    const TiXmlUnknown* ToUnknown() const;
    TiXmlUnknown* ToUnknown();
    const TiXmlText* ToText() const;
    TiXmlText* ToText();
    const TiXmlDeclaration* ToDeclaration() const;
    TiXmlDeclaration* ToDeclaration();

protected:
    explicit TiXmlNode(std::string_view value) : value_(value) {}
    // Appends clones of this node's children to target.
    void CloneChildrenInto(TiXmlNode& target) const;
    // Appends a node the parser made; no checks.
    void AppendChild(TiXmlNode* child);

    std::string value_;

private:
    void Unlink(TiXmlNode* child);

    TiXmlNode* parent_ = nullptr;
    TiXmlNode* firstChild_ = nullptr;
    TiXmlNode* lastChild_ = nullptr;
    TiXmlNode* prev_ = nullptr;
    TiXmlNode* next_ = nullptr;
};

// The root of a tree: its value is the file name; it records the first error of the last load or
// parse.
class TiXmlDocument : public TiXmlNode {
public:
    TiXmlDocument() : TiXmlNode("") {}
    explicit TiXmlDocument(std::string_view fileName) : TiXmlNode(fileName) {}

    // Replaces the content with the file's (the value, or fileName, which becomes the value).
    // False when the file cannot be read (error "Failed to open file"), is empty (no error), or
    // does not parse.
    bool LoadFile();
    bool LoadFile(const std::string& fileName);
    // Writes the printed document through a temporary file renamed over fileName (default: the
    // value); false when any write, the close or the rename fails.
    bool SaveFile() const;
    bool SaveFile(const std::string& fileName) const;
    // Replaces the content with the one read from text; false after an error.
    bool Parse(std::string_view text);

    bool Error() const { return errorId_ != TIXML_NO_ERROR; }
    int ErrorId() const { return errorId_; }
    // The error's text; "" when there is none.
    const char* ErrorDesc() const;
    // Where the error was found, counted from 0.
    int ErrorRow() const { return errorRow_; }
    int ErrorCol() const { return errorColumn_; }
    void ClearError();
    // Tab stops for the column counts.
    int TabSize() const { return 4; }

    // HTML mode: img elements and the children of td elements are not indented; empty elements
    // other than input, img, meta, hr and br get an end tag; no newlines around img children or
    // inside td; texts that parse as markup are written unescaped.
    void SetHtmlPrintMode(bool on) { htmlPrintMode_ = on; }
    bool HtmlPrintMode() const { return htmlPrintMode_; }

    // Each top-level node followed by a newline.
    void Print(TiXmlOutput& out, int depth) const override;
    const char* Parse(TiXmlParsingData& data, const char* p) override;
    NodeType Type() const override { return DOCUMENT; }
    TiXmlNode* Clone() const override;

private:
    friend class TiXmlParsingData;
    // Keeps only the first error.
    void SetError(int id, int row, int column);
    // Drops a partly read tree after an allocation failed.
    void FailOutOfMemory();

    int errorId_ = TIXML_NO_ERROR;
    int errorRow_ = 0;
    int errorColumn_ = 0;
    bool htmlPrintMode_ = false;
};

// A name and a value of an element, printed as name="value".
class TiXmlAttribute : public TiXmlBase {
public:
    TiXmlAttribute() = default;
    TiXmlAttribute(std::string_view name, std::string_view value) : name_(name), value_(value) {}

    const char* Name() const { return name_.c_str(); }
    const char* Value() const { return value_.c_str(); }
    void SetValue(std::string_view value) { value_ = value; }
    // The element's next attribute, or null.
    const TiXmlAttribute* Next() const { return next_; }
    TiXmlAttribute* Next() { return next_; }

    void Print(TiXmlOutput& out, int depth) const override;
    const char* Parse(TiXmlParsingData& data, const char* p) override;

private:
    friend class TiXmlElement;
    std::string name_;
    std::string value_;
    TiXmlAttribute* next_ = nullptr;
};

// A named node with an ordered list of attributes and any children.
class TiXmlElement : public TiXmlNode {
public:
    explicit TiXmlElement(std::string_view name) : TiXmlNode(name) {}
    ~TiXmlElement() override;

    // The value of the attribute of that name, or null.
    const char* Attribute(std::string_view name) const;
    // Reads the value as a decimal integer, or as a hexadecimal one when that fails:
    // TIXML_SUCCESS, TIXML_NO_ATTRIBUTE or TIXML_WRONG_TYPE (*value is then unchanged).
    int QueryIntAttribute(std::string_view name, int* value) const;
    // Replaces the value of the attribute of that name, or appends a new attribute.
    void SetAttribute(std::string_view name, std::string_view value);
    void SetAttribute(std::string_view name, int value);
    const TiXmlAttribute* FirstAttribute() const { return firstAttribute_; }
    TiXmlAttribute* FirstAttribute() { return firstAttribute_; }

    void Print(TiXmlOutput& out, int depth) const override;
    const char* Parse(TiXmlParsingData& data, const char* p) override;
    NodeType Type() const override { return ELEMENT; }
    TiXmlNode* Clone() const override;

private:
    TiXmlAttribute* FindAttribute(std::string_view name) const;
    void AppendAttribute(TiXmlAttribute* attribute);
    // Reads the content up to the end tag.
    const char* ReadValue(TiXmlParsingData& data, const char* p);
    void PrintChildren(TiXmlOutput& out, int depth) const;

    TiXmlAttribute* firstAttribute_ = nullptr;
    TiXmlAttribute* lastAttribute_ = nullptr;
};

// <!--text-->
class TiXmlComment : public TiXmlNode {
public:
    explicit TiXmlComment(std::string_view text = {}) : TiXmlNode(text) {}

    void Print(TiXmlOutput& out, int depth) const override;
    const char* Parse(TiXmlParsingData& data, const char* p) override;
    NodeType Type() const override { return COMMENT; }
    TiXmlNode* Clone() const override;
};

// Character data, printed with entity escaping.
class TiXmlText : public TiXmlNode {
public:
    explicit TiXmlText(std::string_view text) : TiXmlNode(text) {}

    void Print(TiXmlOutput& out, int depth) const override;
    const char* Parse(TiXmlParsingData& data, const char* p) override;
    NodeType Type() const override { return TEXT; }
    TiXmlNode* Clone() const override;
};

// <?xml version="..." encoding="..." standalone="..." ?>
class TiXmlDeclaration : public TiXmlNode {
public:
    TiXmlDeclaration() : TiXmlNode("") {}
    TiXmlDeclaration(std::string_view version, std::string_view encoding, std::string_view standalone)
        : TiXmlNode(""), version_(version), encoding_(encoding), standalone_(standalone) {}

    const char* Version() const { return version_.c_str(); }
    const char* Encoding() const { return encoding_.c_str(); }
    const char* Standalone() const { return standalone_.c_str(); }

    void Print(TiXmlOutput& out, int depth) const override;
    const char* Parse(TiXmlParsingData& data, const char* p) override;
    NodeType Type() const override { return DECLARATION; }
    TiXmlNode* Clone() const override;

private:
    std::string version_;
    std::string encoding_;
    std::string standalone_;
};

// Markup the model does not know (<!DOCTYPE ...>, <?php ...?>, <![CDATA[...]]>), kept as the
// text between "<" and ">". A CDATA section prints as its bare content, run on from the output
// before it, and the output after it overwrites its closing "]]".
class TiXmlUnknown : public TiXmlNode {
public:
    explicit TiXmlUnknown(std::string_view markup = {}) : TiXmlNode(markup) {}

    void Print(TiXmlOutput& out, int depth) const override;
    const char* Parse(TiXmlParsingData& data, const char* p) override;
    NodeType Type() const override { return UNKNOWN; }
    TiXmlNode* Clone() const override;
};

template <class T, TiXmlNode::NodeType kType, class Node>
auto TiXmlNodeAs(Node* node) {
    using Result = std::conditional_t<std::is_const_v<Node>, const T*, T*>;
    return node->Type() == kType ? static_cast<Result>(node) : nullptr;
}
inline const TiXmlDocument* TiXmlNode::ToDocument() const { return TiXmlNodeAs<TiXmlDocument, DOCUMENT>(this); }
inline TiXmlDocument* TiXmlNode::ToDocument() { return TiXmlNodeAs<TiXmlDocument, DOCUMENT>(this); }
inline const TiXmlElement* TiXmlNode::ToElement() const { return TiXmlNodeAs<TiXmlElement, ELEMENT>(this); }
inline TiXmlElement* TiXmlNode::ToElement() { return TiXmlNodeAs<TiXmlElement, ELEMENT>(this); }
inline const TiXmlComment* TiXmlNode::ToComment() const { return TiXmlNodeAs<TiXmlComment, COMMENT>(this); }
inline TiXmlComment* TiXmlNode::ToComment() { return TiXmlNodeAs<TiXmlComment, COMMENT>(this); }
inline const TiXmlUnknown* TiXmlNode::ToUnknown() const { return TiXmlNodeAs<TiXmlUnknown, UNKNOWN>(this); }
inline TiXmlUnknown* TiXmlNode::ToUnknown() { return TiXmlNodeAs<TiXmlUnknown, UNKNOWN>(this); }
inline const TiXmlText* TiXmlNode::ToText() const { return TiXmlNodeAs<TiXmlText, TEXT>(this); }
inline TiXmlText* TiXmlNode::ToText() { return TiXmlNodeAs<TiXmlText, TEXT>(this); }
inline const TiXmlDeclaration* TiXmlNode::ToDeclaration() const { return TiXmlNodeAs<TiXmlDeclaration, DECLARATION>(this); }
inline TiXmlDeclaration* TiXmlNode::ToDeclaration() { return TiXmlNodeAs<TiXmlDeclaration, DECLARATION>(this); }
