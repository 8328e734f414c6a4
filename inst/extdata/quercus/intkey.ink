*SHOW ~ Oaks (Quercus) of Europe and North America - the interactive key's keywords.

*DEFINE CHARACTERS "tree" 2-5
*DEFINE CHARACTERS "leaves" 6-18
*DEFINE CHARACTERS "acorns" 19-24

*DEFINE TAXA "red oaks" 4-6
*DEFINE TAXA "evergreen oaks" 7-8 11-12
