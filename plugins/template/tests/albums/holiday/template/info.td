[General]
Name=Holiday
PluginName=HTML
PluginVersion=1.6
StartPage=gallery0.html
EmptyPhoto=images/empty.gif
NumPages=3

[Page1]
Path=gallery.htm
OutFileExtension=html
NumParameters=5

[Page2]
Path=detail.htm
OutFileExtension=html
NumParameters=0

[Page3]
Path=pages\about.htm
OutFileExtension=htm
NumParameters=0

[Page1Param1]
Name=Title
DisplayName=Title
Type=QV_EDIT
DefaultValue=My holiday
Tag=#TITLE#

[Page1Param2]
Name=Columns
DisplayName=Pictures in a row
Type=QV_INT_RANGE
DefaultValue=2
MinValue=1
MaxValue=6
Tag=#COLUMNS#

[Page1Param3]
Name=Background
DisplayName=Background
Type=QV_COLOR
DefaultValue=#336699
Tag=#BG#

[Page1Param4]
Name=TitleFont
DisplayName=Title font
Type=QV_FONT
DefaultFace=Georgia
DefaultSize=12
DefaultColor=#ffcc00
DefaultWeight=bold
Tag=#FONT#

[Page1Param5]
Name=Style
DisplayName=Style
Type=QV_COMBOBOX
NumValues=3
DefaultValue=Light
Value0=Dark
Value1=Sepia
Tag=#STYLE#
