-- Lightbox: an album whose index pages are laid out by the shapes of its pictures, with a page
-- for every picture and contact sheets drawn from the pictures themselves.
--
-- The script measures every picture after it is turned upright, puts the thumbnails into rows
-- whose proportions fill the page width (a page template cannot know a picture's shape), and
-- draws printable contact sheets with the picture operations: a canvas in the album's colour,
-- each thumbnail fitted into its cell, captions and a heading in the album's fonts.

-- The design width of a row in CSS pixels, and what a contact sheet is made of.
local ROW_WIDTH = 1176
local SHEET = { columns = 6, rows = 7, cell = 176, gap = 16, margin = 48, heading = 110, caption = 34 }

function GetTemplateDescription()
    return "Lightbox", "Rows of pictures fitted to their shapes, a page for every picture and printable contact sheets drawn from the pictures themselves."
end

function GetUrlBase()
    return "index.html"
end

function LaunchAlbum(folder)
    LaunchApp(folder .. "/index.html")
end

-- Parameters ---------------------------------------------------------------------------------

local function Define(type, name, display, description)
    local param = Param(type)
    param:SetParamName(name)
    param:SetParamDisplayName(display)
    param:SetParamDescription(description)
    return param
end

local function Choices(param, default, others)
    param:SetParamValue(DEFAULT, default)
    for i = 1, table.getn(others) do param:SetParamValue(ENUM, others[i]) end
end

function SetTemplateParams()
    LoadBase()
    LoadTables()
    local p

    p = Define(EDIT, "Title", "Album title", "The title above every page")
    p:SetParamValue(DEFAULT, "My pictures")
    p:PushParam()

    p = Define(EDIT, "Subtitle", "Subtitle", "A line under the title; leave it empty for none")
    p:SetParamValue(DEFAULT, "")
    p:PushParam()

    p = Define(INT_RANGE, "RowHeight", "Row height (pixels)", "How tall the rows of the index pages are")
    p:SetParamValue(DEFAULT, 220)
    p:SetParamValue(MIN, 100)
    p:SetParamValue(MAX, 480)
    p:PushParam()

    p = Define(SLIDER, "PicturesPerPage", "Pictures per index page", "How many pictures one index page shows")
    p:SetParamValue(DEFAULT, 36)
    p:SetParamValue(MIN, 6)
    p:SetParamValue(MAX, 200)
    p:PushParam()

    p = Define(COMBOBOX, "PictureSize", "Picture size (pixels)", "The longest side of the pictures on their own pages")
    Choices(p, "1600", { "1024", "1280", "2048", "2560" })
    p:PushParam()

    p = Define(COMBOBOX, "Look", "Look of the pictures", "Show the pictures as they are, in black and white or in sepia")
    Choices(p, "Natural", { "Black and white", "Sepia" })
    p:PushParam()

    p = Define(COMBOBOX, "ContactSheets", "Contact sheets", "Printable sheets with every picture of the album")
    Choices(p, "Yes", { "No" })
    p:PushParam()

    p = Define(COLOR, "Background", "Background colour", "The colour of the pages and of the contact sheets")
    p:SetParamValue(DEFAULT, Color(22, 24, 29))
    p:PushParam()

    p = Define(COLOR, "Accent", "Accent colour", "The colour of links and of the current page")
    p:SetParamValue(DEFAULT, Color(231, 170, 92))
    p:PushParam()

    p = Define(FONT, "TitleFont", "Title font", "The font of the album's title")
    p:SetParamValue(DEFAULT, Font("DejaVu Serif", 30, "bold", Color(242, 239, 233)))
    p:PushParam()

    p = Define(FONT, "CaptionFont", "Caption font", "The font of the text and of the contact sheets' captions")
    p:SetParamValue(DEFAULT, Font("DejaVu Sans", 11, Color(242, 239, 233)))
    p:PushParam()

    p = Define(EDIT, "Watermark", "Watermark", "A text drawn into the corner of every large picture; leave it empty for none")
    p:SetParamValue(DEFAULT, "")
    p:PushParam()

    p = Define(BOOL, "Originals", "Offer the original files", "Link every picture page to the picture's original file")
    p:PushParam()
end

-- Text helpers -------------------------------------------------------------------------------

local ENTITIES = { ["&"] = "&amp;", ["<"] = "&lt;", [">"] = "&gt;", ['"'] = "&quot;" }

local function Escape(text)
    return (string.gsub(text or "", '[&<>"]', function(c) return ENTITIES[c] end))
end

-- Escaped, with each line break shown as one.
local function Paragraph(text)
    local escaped = Escape(text)
    escaped = string.gsub(escaped, "\r\n", "\n")
    escaped = string.gsub(escaped, "\r", "\n")
    return (string.gsub(escaped, "\n", "<br>\n"))
end

-- At most limit bytes of UTF-8 text, never cutting a character, with an ellipsis when cut.
local function Shortened(text, limit)
    if string.len(text) <= limit then return text end
    local cut = limit
    while cut > 0 do
        local byte = string.byte(text, cut + 1)
        if byte < 128 or byte >= 192 then break end
        cut = cut - 1
    end
    return string.sub(text, 1, cut) .. "\226\128\166"
end

local function Number(value, default, low, high)
    local number = tonumber(value) or default
    return math.max(low, math.min(high, math.floor(number)))
end

local function Text(value, default)
    if type(value) ~= "string" or value == "" then return default end
    return value
end

-- A CSS font list that starts with the chosen face.
local function FontFamily(font, fallback)
    local name = string.gsub(font:GetName(), '["\\]', "")
    return '"' .. name .. '", ' .. fallback
end

-- Colours ------------------------------------------------------------------------------------

-- The colour parameters come in the Windows order (red in the low byte), as Color takes them.
local function Luminance(color)
    return 0.299 * color:GetRed() + 0.587 * color:GetGreen() + 0.114 * color:GetBlue()
end

-- A colour moved towards white (amount > 0) or black (amount < 0), 0 to 1.
local function Shade(color, amount)
    local function channel(value)
        if amount >= 0 then return math.floor(value + (255 - value) * amount + 0.5) end
        return math.floor(value * (1 + amount) + 0.5)
    end
    return Color(channel(color:GetRed()), channel(color:GetGreen()), channel(color:GetBlue()))
end

-- Page parts ---------------------------------------------------------------------------------

local album = {}

local function PageName(i)
    return string.format("photo-%04d.html", i)
end

local function IndexName(page)
    if page == 1 then return "index.html" end
    return "index-" .. page .. ".html"
end

local function Sections(current)
    local links = '<a href="index.html"' .. (current == "pictures" and ' aria-current="page"' or "") .. ">Pictures</a>"
    if album.sheets > 0 then
        links = links .. '<a href="contact.html"' .. (current == "sheets" and ' aria-current="page"' or "") ..
            ">Contact sheets</a>"
    end
    return links
end

-- Opens a page and writes its top: the head and the masthead.
local function OpenPage(name, pageTitle, kind, current)
    local page = File(name)
    local top = MemoryFile("page.html", "<!--top-->\n", "<!--/top-->")
    top:Replace("%PAGE_TITLE%", Escape(pageTitle))
    top:Replace("%PAGE_KIND%", kind)
    top:Replace("%ALBUM_TITLE%", Escape(album.title))
    if album.subtitle == "" then
        top:Replace("%SUBTITLE%\n", "")
    else
        top:Replace("%SUBTITLE%", '<p class="subtitle">' .. Paragraph(album.subtitle) .. "</p>")
    end
    top:Replace("%SECTIONS%", Sections(current))
    page:AddFile(top)
    return page
end

local function ClosePage(page)
    local bottom = MemoryFile("page.html", "<!--bottom-->\n", "<!--/bottom-->")
    local count = table.getn(album.pictures)
    bottom:Replace("%FOOTER%", count .. (count == 1 and " picture" or " pictures") .. " · " .. Escape(album.title))
    page:AddFile(bottom)
end

-- The style sheet, with the album's colours and fonts.
local function WriteStyle()
    local css = MemoryFile("style.css")
    local background = album.background
    local dark = Luminance(background) < 128
    local values = {
        { "%BACKGROUND%", background:GetStrHexColor() },
        { "%SURFACE%", album.surface:GetStrHexColor() },
        { "%TEXT%", album.textColor:GetStrHexColor() },
        { "%MUTED%", album.mutedColor:GetStrHexColor() },
        { "%ACCENT%", album.accent:GetStrHexColor() },
        { "%SCHEME%", dark and "dark" or "light" },
        { "%ROW_HEIGHT%", tostring(album.rowHeight) },
        { "%TITLE_STYLE%", album.titleFont:GetWeight() == "bold" and "700" or "400" },
        { "%TITLE_SIZE%", tostring(math.max(12, album.titleFont:GetHeight())) },
        { "%TITLE_FAMILY%", FontFamily(album.titleFont, "Georgia, serif") },
        { "%TITLE_COLOR%", album.titleColor:GetStrHexColor() },
        { "%CAPTION_FAMILY%", FontFamily(album.captionFont, "system-ui, sans-serif") },
    }
    for i = 1, table.getn(values) do css:Replace(values[i][1], values[i][2]) end
    File("style.css"):AddFile(css)
end

-- Pictures -----------------------------------------------------------------------------------

local function ApplyLook(image)
    if album.look == "Black and white" then image:Grayscale()
    elseif album.look == "Sepia" then image:Sepia() end
end

-- Contact sheets: one canvas at a time, each thumbnail drawn into the next cell.
local sheet = { image = nil, count = 0, number = 0, first = 0 }

local function SheetRowsFor(count)
    return math.ceil(count / SHEET.columns)
end

local function SheetSize(rows)
    local width = 2 * SHEET.margin + SHEET.columns * SHEET.cell + (SHEET.columns - 1) * SHEET.gap
    local height = 2 * SHEET.margin + SHEET.heading + rows * (SHEET.cell + SHEET.caption) + (rows - 1) * SHEET.gap
    return width, height
end

local function StartSheet(remaining, first)
    local perSheet = SHEET.columns * SHEET.rows
    local rows = SheetRowsFor(math.min(remaining, perSheet))
    local width, height = SheetSize(rows)
    local canvas = Image(0)
    canvas:SetBgColor(album.background:GetRGBColor())
    canvas:ResizeCanvas(width - 1, height - 1, 0, album.background:GetRGBColor())
    sheet.image = canvas
    sheet.count = 0
    sheet.number = sheet.number + 1
    sheet.first = first
    sheet.width = width
    sheet.height = height
end

local function FinishSheet(last)
    local canvas = sheet.image
    album.titleFont:SetAlignment(0)
    canvas:TextOutput(album.titleFont, album.title, Point(SHEET.margin, SHEET.margin), album.titleColor:GetRGBColor())
    album.captionFont:SetAlignment(0)
    local line = "Contact sheet " .. sheet.number .. " of " .. album.sheets .. " · pictures " .. sheet.first ..
        " to " .. last
    canvas:TextOutput(album.captionFont, line, Point(SHEET.margin, SHEET.margin + SHEET.heading - 34),
        album.mutedColor:GetRGBColor())
    local name = string.format("contact/sheet-%d.jpg", sheet.number)
    canvas:Save(name)
    table.insert(album.sheetFiles, { name = name, width = sheet.width, height = sheet.height })
    sheet.image = nil
end

local function AddToSheet(thumb, number, title)
    local column = sheet.count - math.floor(sheet.count / SHEET.columns) * SHEET.columns
    local row = math.floor(sheet.count / SHEET.columns)
    local x = SHEET.margin + column * (SHEET.cell + SHEET.gap)
    local y = SHEET.margin + SHEET.heading + row * (SHEET.cell + SHEET.caption + SHEET.gap)
    thumb:ResizeFitTo(SHEET.cell, SHEET.cell, 4, album.surface:GetRGBColor())
    sheet.image:BitBlit(thumb, Point(x, y))
    album.captionFont:SetAlignment(1)
    local caption = Shortened(number .. "  " .. title, 26)
    sheet.image:TextOutput(album.captionFont, caption, Point(x + SHEET.cell / 2, y + SHEET.cell + 6),
        album.textColor:GetRGBColor())
    sheet.count = sheet.count + 1
end

-- Makes the large picture, the thumbnail and the sheet cell of album picture i; nothing when
-- the picture cannot be read (the script log says which).
local function MakePicture(i)
    local image = Image(i)
    local width = image:GetWidth()
    if not width then return nil end
    local height = image:GetHeight()
    local entry = {
        index = i,
        title = image:GetImgName(i) or "",
        description = image:GetImgDescription(i, false) or "",
        aspect = width / height,
    }
    if entry.title == "" then entry.title = "Picture " .. i end

    if width > album.pictureSize or height > album.pictureSize then
        image:Resize(album.pictureSize, album.pictureSize)
    end
    ApplyLook(image)
    if album.watermark ~= "" then
        image:AddTextWatermark(album.watermark, album.watermarkFont, 35, 16777215)
    end
    entry.picture = string.format("pictures/%04d.jpg", i)
    image:Save(entry.picture)
    entry.width, entry.height = image:GetWidth(), image:GetHeight()
    if album.originals then entry.original = image:CopySourceFileTo(string.format("originals/%04d", i)) end
    image = nil

    -- Thumbnails are twice the row height, for sharp pictures on dense screens.
    local thumb = Image(i)
    thumb:Resize(2 * ROW_WIDTH, 2 * album.rowHeight)
    ApplyLook(thumb)
    thumb:Sharpen(30)
    entry.thumb = string.format("thumbs/%04d.jpg", i)
    thumb:Save(entry.thumb)
    entry.thumbWidth, entry.thumbHeight = thumb:GetWidth(), thumb:GetHeight()
    if sheet.image then AddToSheet(thumb, i, entry.title) end
    return entry
end

-- Index pages --------------------------------------------------------------------------------

-- Rows of pictures whose proportions, side by side at the row height, fill the row width.
local function Rows(first, last)
    local rows = {}
    local row = { full = false }
    local sum = 0
    local gap = 6
    for n = first, last do
        local entry = album.pictures[n]
        table.insert(row, entry)
        sum = sum + entry.aspect
        if sum * album.rowHeight + (table.getn(row) - 1) * gap >= ROW_WIDTH then
            row.full = true
            table.insert(rows, row)
            row = { full = false }
            sum = 0
        end
    end
    if table.getn(row) > 0 then table.insert(rows, row) end
    return rows
end

local function Pager(current, pages)
    if pages < 2 then return "" end
    local parts = { '<nav class="pager" aria-label="Index pages">' }
    for page = 1, pages do
        if page == current then
            table.insert(parts, '<span aria-current="page">' .. page .. "</span>")
        else
            table.insert(parts, '<a href="' .. IndexName(page) .. '">' .. page .. "</a>")
        end
    end
    table.insert(parts, "</nav>")
    return table.concat(parts, "\n") .. "\n"
end

local function WriteIndexPage(page, pages, first, last)
    local title = album.title
    if pages > 1 then title = title .. " · page " .. page .. " of " .. pages end
    local file = OpenPage(IndexName(page), title, "index", "pictures")
    if last < first then
        file:AddString('<p class="empty">This album has no pictures yet.</p>\n')
    else
        local parts = { '<div class="rows">' }
        local rows = Rows(first, last)
        for r = 1, table.getn(rows) do
            local row = rows[r]
            table.insert(parts, '<div class="row' .. (row.full and " full" or "") .. '">')
            for t = 1, table.getn(row) do
                local entry = row[t]
                table.insert(parts, string.format(
                    '<a class="tile" href="%s" style="--a:%.4f"><img src="%s" width="%d" height="%d" alt="%s" loading="lazy">' ..
                    '<span class="caption">%s</span></a>',
                    PageName(entry.index), entry.aspect, entry.thumb, entry.thumbWidth, entry.thumbHeight,
                    Escape(entry.title), Escape(entry.title)))
            end
            table.insert(parts, "</div>")
        end
        table.insert(parts, "</div>")
        file:AddString(table.concat(parts, "\n") .. "\n")
    end
    file:AddString(Pager(page, pages))
    ClosePage(file)
end

-- Picture pages ------------------------------------------------------------------------------

local function StepLink(entry, rel, label)
    if not entry then return '<span class="none">' .. label .. "</span>" end
    return '<a rel="' .. rel .. '" href="' .. PageName(entry.index) .. '">' .. label .. "</a>"
end

local function WritePicturePage(n, indexPage)
    local entry = album.pictures[n]
    local count = table.getn(album.pictures)
    local file = OpenPage(PageName(entry.index), entry.title .. " · " .. album.title, "picture", "")
    local parts = {
        '<nav class="steps" aria-label="Pictures">',
        StepLink(album.pictures[n - 1], "prev", "← Previous"),
        '<span class="position">' .. n .. " / " .. count .. ' · <a href="' .. IndexName(indexPage) ..
            '">Index</a></span>',
        StepLink(album.pictures[n + 1], "next", "Next →"),
        "</nav>",
        '<figure class="viewer">',
        string.format('<div class="frame"><img src="%s" width="%d" height="%d" alt="%s"></div>', entry.picture,
            entry.width, entry.height, Escape(entry.title)),
        "<figcaption>",
        "<h2>" .. Escape(entry.title) .. "</h2>",
    }
    if entry.description ~= "" then table.insert(parts, "<p>" .. Paragraph(entry.description) .. "</p>") end
    if entry.original then
        table.insert(parts, '<p><a href="' .. entry.original .. '" download>Original file</a></p>')
    end
    table.insert(parts, "</figcaption>")
    table.insert(parts, "</figure>")
    file:AddString(table.concat(parts, "\n") .. "\n")
    ClosePage(file)
end

local function WriteSheetsPage()
    local file = OpenPage("contact.html", "Contact sheets · " .. album.title, "sheets", "sheets")
    local parts = { '<div class="sheets">' }
    for s = 1, table.getn(album.sheetFiles) do
        local item = album.sheetFiles[s]
        table.insert(parts, string.format('<img src="%s" width="%d" height="%d" alt="Contact sheet %d">', item.name,
            item.width, item.height, s))
    end
    table.insert(parts, "</div>")
    file:AddString(table.concat(parts, "\n") .. "\n")
    ClosePage(file)
end

-- Generation ---------------------------------------------------------------------------------

-- The colour a font was given ("#rrggbb").
local function FontColor(font)
    local hex = font:GetStrHexColor()
    return Color(tonumber(string.sub(hex, 2, 3), 16), tonumber(string.sub(hex, 4, 5), 16),
        tonumber(string.sub(hex, 6, 7), 16))
end

-- The font's colour when it stands out from the background, else a colour that does.
local function Readable(color, background, fallback)
    if math.abs(Luminance(color) - Luminance(background)) >= 90 then return color end
    return fallback
end

local function ReadParameters()
    album.title = Text(Title, "My pictures")
    album.subtitle = Text(Subtitle, "")
    album.rowHeight = Number(RowHeight, 220, 60, 600)
    album.perPage = Number(PicturesPerPage, 36, 1, 1000)
    album.pictureSize = Number(PictureSize, 1600, 200, 8000)
    album.look = Text(Look, "Natural")
    album.watermark = Text(Watermark, "")
    album.originals = Originals == true
    album.background = Background and Color(Background) or Color(22, 24, 29)
    album.accent = Accent and Color(Accent) or Color(231, 170, 92)
    album.titleFont = TitleFont or Font("DejaVu Serif", 30, "bold", Color(242, 239, 233))
    album.captionFont = CaptionFont or Font("DejaVu Sans", 11, Color(242, 239, 233))
    album.watermarkFont = Font(album.captionFont:GetName(), 24, "bold", "align:bottom", "align:right")

    local dark = Luminance(album.background) < 128
    album.surface = Shade(album.background, dark and 0.08 or -0.06)
    local text = dark and Color(242, 239, 233) or Color(29, 31, 36)
    album.textColor = Readable(FontColor(album.captionFont), album.background, text)
    album.titleColor = Readable(FontColor(album.titleFont), album.background, text)
    album.mutedColor = dark and Color(167, 163, 156) or Color(93, 96, 104)

    album.pictures = {}
    album.sheetFiles = {}
    album.sheets = 0
end

function GenerateAlbum()
    LoadBase()
    LoadStrings()
    LoadTables()
    LoadMath()
    ReadParameters()

    local count = GetImgCount()
    local perSheet = SHEET.columns * SHEET.rows
    local withSheets = Text(ContactSheets, "Yes") == "Yes" and count > 0
    if withSheets then album.sheets = math.ceil(count / perSheet) end

    WriteStyle()
    for i = 1, count do
        if CheckAbort(math.floor(90 * (i - 1) / count), "Picture " .. i .. " of " .. count) then return end
        if withSheets and not sheet.image then StartSheet(count - i + 1, i) end
        local entry = MakePicture(i)
        if entry then table.insert(album.pictures, entry) end
        if sheet.image and (sheet.count == perSheet or i == count) then FinishSheet(i) end
    end
    -- A sheet that lost pictures it could not read keeps its place; the page lists what was drawn.
    album.sheets = table.getn(album.sheetFiles)

    if CheckAbort(92, "Pages") then return end
    local shown = table.getn(album.pictures)
    local pages = math.max(1, math.ceil(shown / album.perPage))
    for page = 1, pages do
        local first = (page - 1) * album.perPage + 1
        WriteIndexPage(page, pages, first, math.min(shown, page * album.perPage))
    end
    for n = 1, shown do
        WritePicturePage(n, math.floor((n - 1) / album.perPage) + 1)
    end
    if album.sheets > 0 then WriteSheetsPage() end
    CheckAbort(100, "Done")
end
