[General]
Name=Folio
PluginName=HTML
PluginVersion=1.6
Description=A calm, modern album: a grid of thumbnails that fits any screen, and a page for every picture with its title, description and camera details.
StartPage=gallery0.html
NumPages=2

[Page1]
Path=gallery.htm
OutFileExtension=html
NumParameters=16

[Page2]
Path=detail.htm
OutFileExtension=html
NumParameters=0

[Page1Param1]
Name=WordsSeparator
DisplayName=Words
Type=QV_SEPARATOR

[Page1Param2]
Name=Title
DisplayName=Album title
Type=QV_EDIT
Description=The album's name, at the top of every page.
DefaultValue=Photo Album
Tag=#TITLE#

[Page1Param3]
Name=Subtitle
DisplayName=Subtitle
Type=QV_EDIT
Description=A line under the title on the thumbnail pages; leave it empty for none.
DefaultValue=
Tag=#SUBTITLE#

[Page1Param4]
Name=Footer
DisplayName=Footer
Type=QV_EDIT
Description=A line at the foot of every page, such as a copyright; leave it empty for none.
DefaultValue=
Tag=#FOOTER#

[Page1Param5]
Name=TitleFont
DisplayName=Title font
Type=QV_FONT
Description=The typeface, size and colour of the album title and the picture titles.
DefaultFace=Georgia
DefaultSize=30
DefaultColor=#f3ede4
Tag=#TITLEFONT#

[Page1Param6]
Name=ColoursSeparator
DisplayName=Colours
Type=QV_SEPARATOR

[Page1Param7]
Name=Background
DisplayName=Background
Type=QV_COLOR
Description=The colour behind the pictures.
DefaultValue=#141518
Tag=#BACKGROUND#

[Page1Param8]
Name=TextColour
DisplayName=Text
Type=QV_COLOR
Description=The colour of descriptions, details and links.
DefaultValue=#c9c4bb
Tag=#TEXTCOLOUR#

[Page1Param9]
Name=Accent
DisplayName=Accent
Type=QV_COLOR
Description=The colour of highlights: the page buttons and the picture you point at.
DefaultValue=#e0a458
Tag=#ACCENT#

[Page1Param10]
Name=PicturesSeparator
DisplayName=Pictures
Type=QV_SEPARATOR

[Page1Param11]
Name=ThumbnailSize
DisplayName=Thumbnail size
Type=QV_INT_RANGE
Description=The width and height of the square thumbnails, in pixels.
DefaultValue=320
MinValue=100
MaxValue=800
Tag=#THUMBSIZE#

[Page1Param12]
Name=PictureSize
DisplayName=Picture size
Type=QV_INT_RANGE
Description=The longest side of the pictures on their own pages, in pixels; smaller pictures keep their size.
DefaultValue=1600
MinValue=400
MaxValue=4000
Tag=#PICSIZE#

[Page1Param13]
Name=PerPage
DisplayName=Thumbnails per page
Type=QV_SLIDER
Description=How many thumbnails each page of the album shows.
DefaultValue=24
MinValue=4
MaxValue=120
Tag=#PERPAGE#

[Page1Param14]
Name=Captions
DisplayName=Titles on thumbnails
Type=QV_COMBOBOX
Description=When the thumbnails show the titles of their pictures.
NumValues=3
DefaultValue=On hover
Value0=Always
Value1=Never
Tag=#CAPTIONS#

[Page1Param15]
Name=ShowDetails
DisplayName=Show camera details
Type=QV_COMBOBOX
Description=Whether picture pages show the date, camera and exposure the picture was taken with.
NumValues=2
DefaultValue=Yes
Value0=No
Tag=#SHOWDETAILS#

[Page1Param16]
Name=OfferOriginals
DisplayName=Offer the original pictures
Type=QV_COMBOBOX
Description=Whether picture pages link to the full picture as it came from the camera; the originals are copied into the album.
NumValues=2
DefaultValue=No
Value0=Yes
Tag=#OFFERORIGINALS#
