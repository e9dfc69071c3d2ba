# Fonts built into the executable, in the registry's order (the first is the
# default family).
sorvel_embed(sorvel_core fonts
  assets/fonts/Anton-Regular.ttf
  assets/fonts/BebasNeue-Regular.ttf
  assets/fonts/Oswald-Variable.ttf
  assets/fonts/ArchivoBlack-Regular.ttf
  assets/fonts/Teko-Variable.ttf
  assets/fonts/Montserrat-Variable.ttf
  assets/fonts/Poppins-Regular.ttf
  assets/fonts/Pacifico-Regular.ttf)
