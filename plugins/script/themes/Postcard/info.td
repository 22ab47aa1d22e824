[General]
Name=Postcard
PluginName=Advanced
PluginVersion=1.6
Description=A short page of the album's first pictures in the look of Lightbox, mailed with Postrel.
StartPage=mail.html
