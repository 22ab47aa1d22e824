// The picture operation pass: "{#...}" blocks that stand where a page wants the file name of a
// derived picture (a thumbnail, a resized copy with a border, a picture drawn from nothing):
//     <img src="{#Out(Resize(Load(0),100,80),'thumbs/(0).jpg')}"/>  ->  <img src="thumbs/7.jpg"/>
// when the pass's first picture is album picture 7. A block holds one nested call of the graphic
// processor's operations; arguments are numbers, quoted texts ('...' or "...": \" is a quote,
// \\ a backslash, any other backslash a "/"), words beginning with IMG, nested calls, or
// nothing. The operations run innermost first, each with the arguments written in its own
// parentheses; the processor gives those left out their defaults.
//
// Load, LoadThumbnail and CreateImage choose the source: a picture number of the pass, or a file
// of the template folder (a name that leaves the folder is never read, and its job fails). Out
// names the output in the album: "(n)" in the file name becomes picture n's album index, "*" the
// index that "(n)" chose (else -1), and ".jpg" is added when there is no extension. The block is
// replaced by the output name and one job is queued under it (the first for a name wins); then
// the text's next block. A block that cannot be found, parsed or named stays as written, and so
// do the blocks after it. Unknown operations raise PluginException code 4.
#pragma once

#include <string>
#include <string_view>

#include "image_job.h"
#include "page_walk.h"
#include "plugin_contract.h"
#include "plugin_flavour.h"

namespace qv::tmpl {

class CPixwright;
class GenerationContext;

// The text's first "{#" and the first "}" after it, and the content between "{" and "}"
// (beginning with "#"). False when there is no such block.
bool FindCommandBlock(std::string_view text, std::string* content, size_t* start, size_t* end);

// The operations of a block's content in the order they run, each with its written arguments
// converted by the processor's argument types (texts get back the apostrophes that keys
// escaped). False when the content does not begin with "#" or holds no operation.
bool ParseOperationList(std::string_view content, IGraphicProcessor* processor, const PluginFlavour& flavour,
                        qv_stack<OpInfo>* operations);

// The album name and type (the extension with its ".") that an Out pattern gives, fetching the
// picture that "(n)" names from the cursor. False for a "(" without a number and ")" after it.
bool MakeOutputImageName(CPixwright& cursor, std::string_view pattern, std::string* name, std::string* type);

class CImageCommandPass final : public ITextPass {
public:
    explicit CImageCommandPass(GenerationContext& context);

    // Replaces the text's blocks one after the other, up to the first that does not parse, and
    // queues their jobs; true when at least the first was replaced. The picture names put in are
    // not read again for blocks.
    bool Apply(std::string& text, size_t limit) override;

private:
    // Queues the job of a block's content; false when it does not parse, else its picture name.
    bool QueueBlock(const std::string& content, std::string* name);
    // The source that a Load, LoadThumbnail or CreateImage argument names.
    void ResolveImageSource(const OpInfo& operation, ImageJob* job);

    GenerationContext& context_;
    IGraphicProcessor* processor_;
};

}  // namespace qv::tmpl
