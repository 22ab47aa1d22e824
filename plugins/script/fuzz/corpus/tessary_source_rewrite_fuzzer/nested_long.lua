x = [[a [[nested]] b]]
--[[ a [[ b ]] c ]]
y = [==[level]==]
