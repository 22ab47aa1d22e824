[General]
Name=Blue
PluginName=HTML
PluginVersion=1.6
StartPage=index.html
NumPages=2

[Page1]
Path=index.htm
OutFileExtension=html
NumParameters=7

[Page1Param1]
Name=count
Type=QV_INT
DefaultValue=4
Tag=#COUNT#

[Page1Param2]
Name=width
Type=QV_INT_RANGE
DefaultValue=640
MinValue=100
MaxValue=2000

[Page1Param3]
Name=title
Type=QV_EDIT
DefaultValue=My album

[Page1Param4]
Name=style
Type=QV_COMBOBOX
NumValues=3
DefaultValue=Dark
Value0=Light
Value1=Grey

[Page1Param5]
Name=logo
Type=QV_FILE
DefaultValue=img\logo.png
Destination=logo.png
Extension=PNG (*.png)|*.png||

[Page1Param6]
Name=background
Type=QV_COLOR
DefaultValue=#102030

[Page1Param7]
Name=font
Type=QV_FONT
DefaultFace=Georgia
DefaultSize=12
DefaultColor=#ff8000
DefaultWeight=bold
DefaultStyle=italic

[Page2]
Path=pages\photo.htm
OutFileExtension=htm
NumParameters=3

[Page2Param1]
Type=QV_SLIDER
MinValue=0
MaxValue=100

[Page2Param2]
Type=QV_SEPARATOR

[Page2Param3]
Type=qv_url
