# The scaling runs on the stand-in registry: time and resident memory per item against the
# number of items. Called with data (the scaling.dat of bench/report.py) and out (the PNG).
set terminal pngcairo size 1100,500 font ",10"
set output out
set multiplot layout 1,2
set logscale x
set xlabel "items in the tree (half values, half subkeys)"
set key below
set xrange [700:140000]
set grid
set title "Time per item"
set ylabel "ns per item"
set yrange [0:*]
plot data using 1:2 with linespoints title "list (regListSubKeys + regListValueNames)", \
     data using 1:3 with linespoints title "the stand-in's enumeration under a listing", \
     data using 1:4 with linespoints title "copy (regCopyTree)", \
     data using 1:5 with linespoints title "delete (regDeleteTree)", \
     data using 1:6 with linespoints title "the name blocks of a listing alone"
set title "Resident memory per item"
set ylabel "bytes per item"
plot data using 1:7 with linespoints title "the tree in the stand-in registry", \
     data using 1:8 with linespoints title "the two name lists of a listing"
unset multiplot
