-- Postcard: a short page of the album's first pictures in the look of Lightbox, handed to the
-- e-mail sender Postrel, which embeds the pictures and mails the page or writes it as a message
-- file for the user's own mail program.
--
-- The page keeps its styles in its elements and lays itself out with tables, as mail programs
-- need; the pictures are sized for reading mail, so that the message stays small.

-- The width of the page's column in CSS pixels.
local COLUMN = 640

function GetTemplateDescription()
    return "Postcard", "A short page of the album's first pictures in the look of Lightbox, mailed with Postrel."
end

function GetUrlBase()
    return "mail.html"
end

function LaunchAlbum(folder)
    LaunchApp(folder .. "/mail.html")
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

    p = Define(EDIT, "Title", "Title", "The title of the page and the subject of the message")
    p:SetParamValue(DEFAULT, "Pictures from my album")
    p:PushParam()

    p = Define(EDIT, "Message", "Message", "A few words above the pictures; leave it empty for none")
    p:SetParamValue(DEFAULT, "A few of my pictures.")
    p:PushParam()

    p = Define(INT_RANGE, "Pictures", "Pictures", "How many of the album's first pictures the page shows")
    p:SetParamValue(DEFAULT, 6)
    p:SetParamValue(MIN, 1)
    p:SetParamValue(MAX, 24)
    p:PushParam()

    p = Define(COMBOBOX, "PictureSize", "Picture size (pixels)", "The longest side of the mailed pictures")
    Choices(p, "1024", { "640", "800", "1280" })
    p:PushParam()

    p = Define(COMBOBOX, "SendWith", "Send with", "Postrel's window, or a message file opened by your own mail program")
    Choices(p, "Postrel", { "My mail program" })
    p:PushParam()

    p = Define(COLOR, "Background", "Background colour", "The colour of the page")
    p:SetParamValue(DEFAULT, Color(22, 24, 29))
    p:PushParam()

    p = Define(COLOR, "Accent", "Accent colour", "The colour of the rule under the title and of the numbers")
    p:SetParamValue(DEFAULT, Color(231, 170, 92))
    p:PushParam()

    p = Define(FONT, "TitleFont", "Title font", "The font of the title")
    p:SetParamValue(DEFAULT, Font("DejaVu Serif", 30, "bold", Color(242, 239, 233)))
    p:PushParam()

    p = Define(FONT, "CaptionFont", "Caption font", "The font of the message and of the captions")
    p:SetParamValue(DEFAULT, Font("DejaVu Sans", 11, Color(242, 239, 233)))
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

local function Number(value, default, low, high)
    local number = tonumber(value) or default
    return math.max(low, math.min(high, math.floor(number)))
end

local function Text(value, default)
    if type(value) ~= "string" then return default end
    return value
end

local function FontFamily(font, fallback)
    local name = string.gsub(font:GetName(), "[\"'\\;]", "")
    return "'" .. name .. "', " .. fallback
end

-- One argument of Postrel's command line, quoted as its reader expects: backslashes in front
-- of a quote, or at the end, are doubled and the quote is escaped.
local function Argument(text)
    local quoted = string.gsub(text, '(\\*)"', function(slashes) return slashes .. slashes .. '\\"' end)
    quoted = string.gsub(quoted, "(\\*)$", function(slashes) return slashes .. slashes end)
    return '"' .. quoted .. '"'
end

-- Colours ------------------------------------------------------------------------------------

local function Luminance(color)
    return 0.299 * color:GetRed() + 0.587 * color:GetGreen() + 0.114 * color:GetBlue()
end

local function Shade(color, amount)
    local function channel(value)
        if amount >= 0 then return math.floor(value + (255 - value) * amount + 0.5) end
        return math.floor(value * (1 + amount) + 0.5)
    end
    return Color(channel(color:GetRed()), channel(color:GetGreen()), channel(color:GetBlue()))
end

local function FontColor(font)
    local hex = font:GetStrHexColor()
    return Color(tonumber(string.sub(hex, 2, 3), 16), tonumber(string.sub(hex, 4, 5), 16),
        tonumber(string.sub(hex, 6, 7), 16))
end

local function Readable(color, background, fallback)
    if math.abs(Luminance(color) - Luminance(background)) >= 90 then return color end
    return fallback
end

-- The page -----------------------------------------------------------------------------------

local page = {}

local function ReadParameters()
    page.title = Text(Title, "Pictures from my album")
    if page.title == "" then page.title = "Pictures from my album" end
    page.message = Text(Message, "")
    page.count = Number(Pictures, 6, 1, 24)
    page.pictureSize = Number(PictureSize, 1024, 200, 4000)
    page.toMailProgram = Text(SendWith, "Postrel") == "My mail program"
    page.background = Background and Color(Background) or Color(22, 24, 29)
    page.accent = Accent and Color(Accent) or Color(231, 170, 92)
    page.titleFont = TitleFont or Font("DejaVu Serif", 30, "bold", Color(242, 239, 233))
    page.captionFont = CaptionFont or Font("DejaVu Sans", 11, Color(242, 239, 233))

    local dark = Luminance(page.background) < 128
    page.surface = Shade(page.background, dark and 0.08 or -0.06)
    local text = dark and Color(242, 239, 233) or Color(29, 31, 36)
    page.textColor = Readable(FontColor(page.captionFont), page.background, text)
    page.titleColor = Readable(FontColor(page.titleFont), page.background, text)
    page.mutedColor = dark and Color(167, 163, 156) or Color(93, 96, 104)
    page.pictures = {}
end

-- Makes the mailed picture of album picture i; nothing when it cannot be read.
local function MakePicture(i)
    local image = Image(i)
    local width = image:GetWidth()
    if not width then return nil end
    local height = image:GetHeight()
    if width > page.pictureSize or height > page.pictureSize then
        image:Resize(page.pictureSize, page.pictureSize)
    end
    local entry = {
        number = i,
        title = image:GetImgName(i) or "",
        description = image:GetImgDescription(i, false) or "",
        file = string.format("pictures/%04d.jpg", i),
    }
    if entry.title == "" then entry.title = "Picture " .. i end
    image:Save(entry.file)
    entry.width, entry.height = image:GetWidth(), image:GetHeight()
    return entry
end

local function Part(startMarker, endMarker, values)
    local part = MemoryFile("page.html", startMarker, endMarker)
    for i = 1, table.getn(values) do part:Replace(values[i][1], values[i][2]) end
    return part
end

-- Writes mail.html and answers its full path.
local function WritePage(albumCount)
    local file = File("mail.html")
    local styles = {
        { "%BACKGROUND%", page.background:GetStrHexColor() },
        { "%SURFACE%", page.surface:GetStrHexColor() },
        { "%ACCENT%", page.accent:GetStrHexColor() },
        { "%TEXT%", page.textColor:GetStrHexColor() },
        { "%MUTED%", page.mutedColor:GetStrHexColor() },
        { "%TITLE_COLOR%", page.titleColor:GetStrHexColor() },
        { "%TITLE_FAMILY%", FontFamily(page.titleFont, "Georgia, serif") },
        { "%TITLE_SIZE%", tostring(math.max(12, page.titleFont:GetHeight())) },
        { "%TITLE_WEIGHT%", page.titleFont:GetWeight() == "bold" and "700" or "400" },
        { "%CAPTION_FAMILY%", FontFamily(page.captionFont, "Helvetica, Arial, sans-serif") },
        { "%WIDTH%", tostring(COLUMN) },
    }
    local function With(values)
        local all = {}
        for i = 1, table.getn(values) do table.insert(all, values[i]) end
        for i = 1, table.getn(styles) do table.insert(all, styles[i]) end
        return all
    end

    file:AddFile(Part("<!--top-->\n", "<!--/top-->", With({
        { "%TITLE%", Escape(page.title) },
        { "%MESSAGE%", Paragraph(page.message) },
    })))
    for n = 1, table.getn(page.pictures) do
        local entry = page.pictures[n]
        local description = ""
        if entry.description ~= "" then description = "<br>\n" .. Paragraph(entry.description) end
        -- The picture is shown at most as wide as the column, in its own proportions.
        local shownWidth = math.min(COLUMN, entry.width)
        local shownHeight = math.floor(entry.height * shownWidth / entry.width + 0.5)
        file:AddFile(Part("<!--picture-->\n", "<!--/picture-->", With({
            { "%PICTURE_WIDTH%", tostring(shownWidth) },
            { "%PICTURE_HEIGHT%", tostring(shownHeight) },
            { "%PICTURE%", entry.file },
            { "%NUMBER%", tostring(n) },
            { "%TITLE%", Escape(entry.title) },
            { "%DESCRIPTION%", description },
        })))
    end
    local shown = table.getn(page.pictures)
    local footer = shown .. (shown == 1 and " picture" or " pictures")
    if albumCount > shown then footer = footer .. " of " .. albumCount end
    file:AddFile(Part("<!--bottom-->\n", "<!--/bottom-->", With({ { "%FOOTER%", footer .. " · " .. Escape(page.title) } })))
    return file:GetFileName()
end

-- Writes Postrel's command line and answers the file's full path.
local function WriteCommandLine(pagePath)
    local file = File("postrel.txt")
    local arguments = "-S " .. Argument(page.title)
    if page.toMailProgram then
        local message = string.gsub(pagePath, "%.html$", ".eml")
        arguments = "-L " .. arguments .. " -O " .. Argument(message)
    end
    file:AddString(arguments .. " " .. Argument(pagePath) .. "\n")
    return file:GetFileName()
end

function GenerateAlbum()
    LoadBase()
    LoadStrings()
    LoadTables()
    LoadMath()
    ReadParameters()

    local albumCount = GetImgCount()
    local count = math.min(albumCount, page.count)
    for i = 1, count do
        if CheckAbort(math.floor(90 * (i - 1) / count), "Picture " .. i .. " of " .. count) then return end
        local entry = MakePicture(i)
        if entry then table.insert(page.pictures, entry) end
    end

    if CheckAbort(92, "Page") then return end
    local commandLine = WriteCommandLine(WritePage(albumCount))
    -- The page and the command line are on disk once their files are collected.
    collectgarbage()
    if CheckAbort(96, "Postrel") then return end
    LaunchEml(commandLine)
    CheckAbort(100, "Done")
end
